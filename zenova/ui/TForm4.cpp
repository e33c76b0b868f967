/*
 * A location database window. It shows the records of a location list file in a sorted list, edits
 * them on a second tab, and hands the chosen record's longitude, latitude, time lag and name to
 * the main window. FormCreate reads the file. table_ is the working table, readTable_ the table as
 * last read or written, and listStamp_ the file's stamp at that moment. Each insert, edit or
 * delete is applied to a copy and written at once by commit, which merges in another window's
 * writes made since. List rows carry record indices, so sorting leaves table_ in file order. mode_
 * decides which controls are live and what Post does.
 */
#include "TForm4.h"

#include "FieldKeys.h"
#include "FileAccess.h"
#include "Layout.h"
#include "Services.h"
#include "TForm1.h"
#include "ZenovaApplication.h"

#include <QCloseEvent>
#include <QCollator>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <vector>

namespace zenova {

namespace {

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 420;
// The tab added first.
constexpr int kLocationsPage = 0;

QPushButton* button(QWidget* parent, const QString& name, const QString& text, int x, int y) {
    return layout::button(parent, name, text, x, y, 84, 26);
}

}  // namespace

TForm4::TForm4(ZenovaApplication& app, QString folder) : app_(app), folder_(std::move(folder)) {
    setObjectName("Form4");
    setWindowTitle("Location Database");
    setFont(layout::windowFont());
    setFixedSize(kClientWidth, kClientHeight);

    // Each row has a caption at x 8, a value label at 170 and, if given, a unit just right of the
    // value.
    const auto row = [this](const QString& caption, int y, const QString& name, int width, const QString& unit) {
        layout::caption(this, caption, 8, y);
        QLabel* value = layout::value(this, name, 170, y, width);
        if (!unit.isEmpty()) {
            layout::caption(this, unit, 174 + width, y);
        }
        return value;
    };
    Label15 = row("Location", 10, "Label15", 222, "");
    Label16 = row("Degree of longitude :", 30, "Label16", 56, "\u00b0 E");
    Label17 = row("Degree of latitude    :", 50, "Label17", 56, "\u00b0 N");
    Label18 = row("Time lag referring to GMT :", 70, "Label18", 56, "h  ");

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName("TabbedNotebook1");
    TabbedNotebook1->setGeometry(8, 96, 384, 276);
    auto* locations = new QWidget;
    locations->setObjectName("Locations");
    TabbedNotebook1->addTab(locations, "Locations");
    auto* editor = new QWidget;
    editor->setObjectName("Editor");
    TabbedNotebook1->addTab(editor, "Editor");

    ListBox1 = new QListWidget(locations);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setToolTip("List of accessible locations");
    ListBox1->setGeometry(8, 8, 260, 230);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    BitBtn5 = button(locations, "BitBtn5", "First", 280, 8);
    BitBtn6 = button(locations, "BitBtn6", "Prior", 280, 40);
    BitBtn3 = button(locations, "BitBtn3", "Next", 280, 72);
    BitBtn4 = button(locations, "BitBtn4", "Last", 280, 104);

    layout::caption(editor, "Location :", 8, 14);
    Edit2 = layout::field(editor, "Edit2", 39, 120, 10, 240);
    layout::caption(editor, "Longitude :", 8, 44);
    Edit3 = layout::field(editor, "Edit3", 7, 120, 40, 70);
    layout::caption(editor, "\u00b0 E", 196, 44);
    layout::caption(editor, "Latitude :", 8, 74);
    Edit4 = layout::field(editor, "Edit4", 6, 120, 70, 70);
    layout::caption(editor, "\u00b0 N", 196, 74);
    layout::caption(editor, "Time lag :", 8, 104);
    Edit5 = layout::field(editor, "Edit5", 5, 120, 100, 70);
    layout::caption(editor, "h to GMT", 196, 104);
    addieren = button(editor, "addieren", "Insert", 8, 150);
    // This button shares the Insert button's place and is shown only while inserting (see
    // setEditing).
    holen = button(editor, "holen", "Get data", 8, 150);
    holen->hide();
    loeschen = button(editor, "loeschen", "Delete", 100, 150);
    editieren = button(editor, "editieren", "Edit", 192, 150);
    uebergeben = button(editor, "uebergeben", "Post", 8, 186);
    abbrechen = button(editor, "abbrechen", "Cancel", 100, 186);

    BitBtn1 = button(this, "BitBtn1", "OK", 216, 384);
    BitBtn2 = button(this, "BitBtn2", "Cancel", 308, 384);

    // eventFilter turns these widgets' focus and key events into the Enter/Exit/KeyDown handlers.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, Edit3, Edit4, Edit5, ListBox1}) {
        w->installEventFilter(this);
    }
    for (QLineEdit* e : {Edit3, Edit4, Edit5}) {
        filterNumberField(e, true);
    }
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
    connect(Edit4, &QLineEdit::textChanged, this, [this] { Edit4Change(); });
    connect(Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
    // Every change of the current row refreshes the labels and editors. selectEntry blocks this
    // signal and refreshes once itself.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    // Changing tab drops any edit in progress. FormShow and Post block this signal while they
    // switch tab, then cancel explicitly.
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, [this] { TabbedNotebook1Change(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(addieren, &QPushButton::clicked, this, [this] { addierenClick(); });
    connect(holen, &QPushButton::clicked, this, [this] { holenClick(); });
    connect(loeschen, &QPushButton::clicked, this, [this] { loeschenClick(); });
    connect(editieren, &QPushButton::clicked, this, [this] { editierenClick(); });
    connect(uebergeben, &QPushButton::clicked, this, [this] { uebergebenClick(); });
    connect(abbrechen, &QPushButton::clicked, this, [this] { abbrechenClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { Button2Click(); });

    const QSize screen = app_.services().screen.size();
    move((screen.width() - width()) / 2, std::max(0, (screen.height() - height()) / 2));
    // The list is still empty here, so everything is cleared and disabled.
    showSelected();
}

TForm4::~TForm4() = default;

void TForm4::FormCreate() {
    TForm1& form1 = app_.form1();
    form1.BitBtn2->setEnabled(false);
    // This runs before the file is looked for, so the main window has values even when no list can
    // be read.
    handOver({}, {}, {}, {});  // the main window's fields start from their defaults

    path_ = findLocationFile(folder_);
    FileStamp list = path_.isEmpty() ? FileStamp{} : stampFile(path_);
    // When the file is missing or unreadable, the path is cleared and the main window gets
    // "Equator" as its location.
    if (!list.exists || !list.readError.isEmpty()) {
        path_.clear();
        inform(kMissingListMessage);
        form1.Edit3->setText("Equator");
        return;
    }
    std::istringstream in(list.bytes.toStdString());
    LocationLoad load = loadLocations(in);
    table_ = std::move(load.table);
    // This is the base that commit merges against if another window writes the list later.
    readTable_ = table_;
    listStamp_ = std::move(list);
    if (const std::string report = describeLoadReport(load.report, QDir::toNativeSeparators(path_).toStdString());
        !report.empty()) {
        inform(report);
    }
    if (const QString notice = copiesLeftNotice(path_, "the location list", "lacks records or holds cut lines now");
        !notice.isEmpty()) {
        zenova::inform(app_.services().dialogs, notice, nullptr);
    }
    fillList();
    if (table_.records.empty()) {
        // Nothing to hand over: as without a list.
        form1.Edit3->setText("Equator");
        showSelected();
        return;
    }
    const QList<QListWidgetItem*> found =
        ListBox1->findItems(fromLatin1(padRight(kDefaultLocation, kNameWidth)), Qt::MatchExactly);
    selectEntry(found.isEmpty() ? 0 : ListBox1->row(found.front()));
    // The list is not empty here, so the selected row maps to a record.
    const LocationRecord& record = table_.records[*selectedRecord()];
    handOver(fromLatin1(record.longitudeText), fromLatin1(record.latitudeText), fromLatin1(record.timeLagText),
             fromLatin1(withoutTrailingBlanks(record.name)));
}

void TForm4::FormShow() {
    // The main window stays disabled until FormClose.
    app_.form1().setEnabled(false);
    setEditing(EditMode::none);
    const QSignalBlocker quiet(TabbedNotebook1);
    // The tab is switched with signals blocked, and the edit is then cancelled once explicitly.
    TabbedNotebook1->setCurrentIndex(kLocationsPage);
    abbrechenClick();
}

void TForm4::FormClose() { app_.form1().setEnabled(true); }

void TForm4::Button1Click() {
    const std::optional<std::size_t> index = selectedRecord();
    // Without a selection (for example, an empty list), OK does nothing and the window stays open.
    if (!index) {
        return;
    }
    const LocationRecord& record = table_.records[*index];
    handOver(fromLatin1(record.longitudeText), fromLatin1(record.latitudeText), fromLatin1(record.timeLagText),
             fromLatin1(withoutTrailingBlanks(record.name)));
    close();
}

void TForm4::Button2Click() { close(); }

void TForm4::handOver(const QString& longitude, const QString& latitude, const QString& timeLag,
                      const QString& name) {
    TForm1& form1 = app_.form1();
    // Each value is followed by the main window's own Exit handler, so its tidying rules run as if
    // the user had left that field.
    form1.Edit1->setText(longitude.trimmed());
    form1.Edit1Exit();
    form1.Edit2->setText(latitude.trimmed());
    form1.Edit2Exit();
    form1.Edit6->setText(timeLag.trimmed());
    form1.Edit6Exit();
    form1.Edit3->setText(name);
    form1.selectNewCalculation();
    form1.BitBtn2->setEnabled(false);
    form1.setCustomLocation(false);
}

void TForm4::ListBox1Click() { showSelected(); }

void TForm4::ListBox1KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Button1Click();
    }
}

// Navigation goes through the sorted list; an empty one has nowhere to go.
void TForm4::BitBtn5Click() {
    if (ListBox1->count() > 0) {
        selectEntry(0);
    }
}

void TForm4::BitBtn6Click() {
    // With no selection the current row is -1, so nothing happens.
    if (ListBox1->currentRow() > 0) {
        selectEntry(ListBox1->currentRow() - 1);
    }
}

void TForm4::BitBtn3Click() {
    // With no selection (-1) and, say, 5 rows, -1 < 4 selects row 0. With an empty list, -1 < -1
    // fails.
    if (ListBox1->currentRow() < ListBox1->count() - 1) {
        selectEntry(ListBox1->currentRow() + 1);
    }
}

void TForm4::BitBtn4Click() {
    if (ListBox1->count() > 0) {
        selectEntry(ListBox1->count() - 1);
    }
}

void TForm4::TabbedNotebook1Change() { abbrechenClick(); }

void TForm4::addierenClick() {
    setEditing(EditMode::inserting);
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        // Clearing fires textChanged, which disables Post until all four fields are filled.
        e->clear();
        e->setEnabled(true);
    }
    for (QLabel* l : {Label15, Label16, Label17, Label18}) {
        l->clear();
    }
    abbrechen->setEnabled(true);
}

void TForm4::editierenClick() {
    // The record's index is fixed when editing starts. Post updates that record even if the list
    // changes meanwhile.
    editedRecord_ = selectedRecord();
    if (!editedRecord_) {
        return;
    }
    setEditing(EditMode::editing);
    // Post is enabled at once, since the fields already hold the record's values.
    uebergeben->setEnabled(true);
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        e->setEnabled(true);
    }
    abbrechen->setEnabled(true);
}

void TForm4::holenClick() {
    const TForm1& form1 = app_.form1();
    Edit2->setText(form1.Edit3->text());
    Edit3->setText(form1.Edit1->text());
    Edit4->setText(form1.Edit2->text());
    Edit5->setText(form1.Edit6->text());
    // The name label gets a trailing blank, as Edit2Exit gives it.
    Label15->setText(form1.Edit3->text() + ' ');
    Label16->setText(form1.Edit1->text());
    Label17->setText(form1.Edit2->text());
    Label18->setText(form1.Edit6->text());
}

void TForm4::uebergebenClick() {
    if (mode_ == EditMode::none) {
        return;
    }
    // The Exit handlers tidy each field into its label. The record is built from the labels, not
    // from the fields.
    Edit2Exit();
    Edit3Exit();
    Edit4Exit();
    Edit5Exit();
    for (const QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        if (e->text().isEmpty()) {
            return;  // a record of blank numbers would not read back
        }
    }
    for (const QLabel* held : {Label15, Label16, Label17, Label18}) {
        if (const std::optional<char32_t> c = beyondLatin1(held->text())) {
            zenova::inform(app_.services().dialogs, beyondLatin1Message(held->text().trimmed(), *c), this);
            return;
        }
    }
    const LocationRecord record = storedRecord(toLatin1(Label15->text()), toLatin1(Label16->text()),
                                               toLatin1(Label17->text()), toLatin1(Label18->text()));
    // The labels show the record as it will be stored.
    Label15->setText(fromLatin1(record.name));
    Label16->setText(fromLatin1(record.longitudeText));
    Label17->setText(fromLatin1(record.latitudeText));
    Label18->setText(fromLatin1(record.timeLagText));

    // table_ stays as it was unless the write succeeds.
    LocationTable changed = table_;
    // An out-of-range index makes a new record be found by name after the merge.
    std::size_t index = changed.records.size();
    // This stays noSuchRecord when editing has no remembered record, and then nothing is written.
    TableChange outcome = TableChange::noSuchRecord;
    if (mode_ == EditMode::inserting) {
        outcome = insertLocation(changed, record);
    } else if (editedRecord_) {
        index = *editedRecord_;
        outcome = updateLocation(changed, index, record);
    }
    switch (outcome) {
    case TableChange::capacityReached:
        inform(kCapacityMessage);
        return;
    case TableChange::duplicateName:
        inform(kDuplicateMessage);
        return;
    case TableChange::protectedRecord:
    case TableChange::noSuchRecord:
        return;
    case TableChange::done:
        break;
    }
    if (!commit(std::move(changed))) {
        return;  // the mode stays, with what was typed
    }
    // Merged with another window's changes, the record may stand elsewhere.
    const std::optional<std::size_t> posted = index < table_.records.size() && table_.records[index].name == record.name
                                                  ? std::optional<std::size_t>(index)
                                                  : findByName(table_, record.name);
    fillList();
    // -1 leaves no row selected when the posted record cannot be found.
    selectEntry(posted ? entryOfRecord(*posted) : -1);
    const QSignalBlocker quiet(TabbedNotebook1);
    TabbedNotebook1->setCurrentIndex(kLocationsPage);
    abbrechenClick();
}

void TForm4::abbrechenClick() {
    setEditing(EditMode::none);
    showSelected();
}

void TForm4::loeschenClick() {
    // The question comes before the selection check. Without a selection, or for a protected
    // record, OK changes nothing.
    const MessageButton answer = app_.services().dialogs.ask(
        {"Confirm:", "Delete Dataset ?", MessageIcon::question, {MessageButton::ok, MessageButton::cancel},
         MessageButton::cancel},
        this);
    const std::optional<std::size_t> index = selectedRecord();
    if (answer != MessageButton::ok || !index || table_.records[*index].isProtected()) {
        return;
    }
    const int former = ListBox1->currentRow();
    LocationTable changed = table_;
    if (deleteLocation(changed, *index) != TableChange::done || !commit(std::move(changed))) {
        return;
    }
    fillList();
    // The row above the deleted one is selected, or row 0. For example, deleting row 3 selects row
    // 2, and deleting row 0 selects the new row 0.
    selectEntry(ListBox1->count() == 0 ? -1 : std::max(former - 1, 0));
}

void TForm4::Edit2Enter() {
    // As typed: a character the list cannot hold is refused at Post, not changed here.
    QString name = Label15->text();
    while (name.endsWith(' ')) {
        name.chop(1);
    }
    Edit2->setText(name);
}

void TForm4::Edit2Exit() {
    enablePost();
    Label15->setText(Edit2->text() + ' ');
}

void TForm4::Edit3Exit() { tidyNumber(Edit3, Label16, 2); }

void TForm4::Edit4Exit() {
    // These fields are enabled again first, so a latitude moved off a pole frees them.
    for (QLineEdit* e : {Edit2, Edit3, Edit5}) {
        e->setEnabled(true);
    }
    tidyNumber(Edit4, Label17, 2);
    if (Edit4->text().isEmpty()) {
        return;
    }
    if (const auto pole = poleName(toLatin1(Edit4->text()))) {
        // At a pole the place fixes everything else, until the latitude changes.
        Edit3->setText("0.00");
        Label16->setText(Edit3->text());
        Edit2->setText(fromLatin1(*pole));
        Label15->setText(Edit2->text() + ' ');
        Edit5->setText("0.0");
        Label18->setText(Edit5->text());
        for (QLineEdit* e : {Edit2, Edit3, Edit5}) {
            e->setEnabled(false);
        }
    }
}

void TForm4::Edit5Exit() { tidyNumber(Edit5, Label18, 1); }

void TForm4::Edit2Change() { enablePost(); }

void TForm4::Edit3Change() {
    enablePost();
    // The text is checked on each change, not only when the field is left.
    limitWhileTyping(Edit3, kLongitudeLimit);
}

void TForm4::Edit4Change() {
    enablePost();
    limitWhileTyping(Edit4, kDatabaseLatitudeLimit);
    Edit2->setEnabled(true);
    // A latitude edit always frees the name. Longitude and time lag are freed only once a latitude
    // is typed.
    if (!Edit4->text().isEmpty()) {
        Edit3->setEnabled(true);
        Edit5->setEnabled(true);
    }
}

void TForm4::Edit5Change() {
    enablePost();
    limitWhileTyping(Edit5, kTimeLagLimit);
}

// eventFilter routes Edit3, Edit4 and Edit5 here. A true result swallows the key.
bool TForm4::Edit3KeyPress(QLineEdit* field, QKeyEvent* key) { return dropNumberKey(field, key, true); }

std::optional<std::size_t> TForm4::selectedRecord() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item == nullptr) {
        return std::nullopt;
    }
    // The row carries its record's index. The bounds check keeps a row that no longer matches the
    // table from being used.
    const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    return index < table_.records.size() ? std::optional<std::size_t>(index) : std::nullopt;
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBox1KeyDown(key);
            // The key is consumed, so Return or Enter in the list acts as OK and does not go on to
            // the dialog.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (field != Edit2) {
            return Edit3KeyPress(field, static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::FocusIn:
        if (field == Edit2 && leavesField(static_cast<QFocusEvent*>(event))) {
            Edit2Enter();
        }
        break;
    case QEvent::FocusOut:
        if (leavesField(static_cast<QFocusEvent*>(event))) {
            if (field == Edit2) {
                Edit2Exit();
            } else if (field == Edit3) {
                Edit3Exit();
            } else if (field == Edit4) {
                Edit4Exit();
            } else {
                Edit5Exit();
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TForm4::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TForm4::inform(std::string_view text) {
    // At start-up the window is not shown yet; its messages have no owner then.
    zenova::inform(app_.services().dialogs, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                   isVisible() ? this : nullptr);
}

// replaceFile passes the file's current stamp to the callback. If the file is missing or unchanged
// since it was read, this window's table is written. Otherwise the file's records are read and
// merged with this window's changes against readTable_, and the merged table is written. The
// callback returns nullopt, so that nothing is written, when the file cannot be read or the merge
// is refused.
bool TForm4::commit(LocationTable changed) {
    TableChange merged = TableChange::done;
    std::string passedOver;
    QString unreadable;
    const Replacement written = replaceFile(path_, [&](const FileStamp& now) -> std::optional<QByteArray> {
        if (now.exists && now != listStamp_) {
            // Another window has written the list since it was read here: its records stay,
            // with this window's changes over them.
            if (!now.readError.isEmpty()) {
                unreadable = now.readError;
                return std::nullopt;
            }
            std::istringstream in(now.bytes.toStdString());
            LocationLoad theirs = loadLocations(in);
            passedOver = describeLoadReport(theirs.report, QDir::toNativeSeparators(path_).toStdString());
            merged = mergeLocations(readTable_, changed, theirs.table);
            if (merged != TableChange::done) {
                return std::nullopt;
            }
            // The merged result is in their table, which from here on replaces this window's
            // table.
            changed = std::move(theirs.table);
        }
        std::ostringstream out;
        saveLocations(out, changed);
        return QByteArray::fromStdString(out.str());
    });
    // Failures are reported in order: a failed write first, then a changed file that could not be
    // read, then a full list.
    if (!written.error.isEmpty()) {
        zenova::inform(app_.services().dialogs, writeFailureMessage(path_, written), this);
        return false;
    }
    if (!unreadable.isEmpty()) {
        zenova::inform(app_.services().dialogs,
                       QString("\"%1\" was changed by another program and could not be read again (%2). Nothing was "
                               "written.")
                           .arg(QDir::toNativeSeparators(path_), unreadable),
                       this);
        return false;
    }
    if (merged == TableChange::capacityReached) {
        inform(kCapacityMessage);
        return false;
    }
    if (!passedOver.empty()) {
        inform(passedOver);
    }
    // The working table, the base table and the stamp all describe what was just written, so the
    // next commit compares against that.
    table_ = std::move(changed);
    readTable_ = table_;
    listStamp_ = written.stamp;
    return true;
}

// Sorted by name regardless of case, as the user's language sorts; names equal but for
// case in a fixed order; records of the very same name in file order.
void TForm4::fillList() {
    std::vector<QString> names;
    names.reserve(table_.records.size());
    for (const LocationRecord& r : table_.records) {
        names.push_back(fromLatin1(r.name));
    }
    QCollator folded;
    folded.setCaseSensitivity(Qt::CaseInsensitive);
    QCollator exact;
    exact.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<std::size_t> order(names.size());
    // Records are sorted by index rather than moved, so each row can keep its record's position in
    // table_.
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort keeps file order for names that compare equal both ignoring case and with
    // case.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byName = folded.compare(names[a], names[b]);
        return (byName != 0 ? byName : exact.compare(names[a], names[b])) < 0;
    });
    // Without this blocker, clearing and refilling the list would fire currentRowChanged for each
    // change of the current row.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const std::size_t i : order) {
        auto* item = new QListWidgetItem(names[i], ListBox1);
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
}

int TForm4::entryOfRecord(std::size_t record) const {
    // This is a linear search over the rows. It gives -1 when the record is not listed.
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->data(Qt::UserRole).toULongLong() == record) {
            return row;
        }
    }
    return -1;
}

void TForm4::selectEntry(int row) {
    {
        const QSignalBlocker quiet(ListBox1);
        // The refresh below runs even when the row does not change, which setCurrentRow would not
        // signal.
        ListBox1->setCurrentRow(row);
    }
    ListBox1Click();
}

void TForm4::showSelected() {
    const std::optional<std::size_t> index = selectedRecord();
    if (index) {
        const LocationRecord& r = table_.records[*index];
        Label15->setText(fromLatin1(r.name));
        Label16->setText(fromLatin1(r.longitudeText));
        Label17->setText(fromLatin1(r.latitudeText));
        Label18->setText(fromLatin1(r.timeLagText));
        Edit2->setText(fromLatin1(withoutTrailingBlanks(r.name)));
        // The labels show the stored text, while the editors show the trimmed value tidied to 2 or
        // 1 decimals.
        Edit3->setText(fromLatin1(tidyCoordinate(fromLatin1(r.longitudeText).trimmed().toStdString(), 2)));
        Edit4->setText(fromLatin1(tidyCoordinate(fromLatin1(r.latitudeText).trimmed().toStdString(), 2)));
        Edit5->setText(fromLatin1(tidyCoordinate(fromLatin1(r.timeLagText).trimmed().toStdString(), 1)));
    } else {
        for (QLabel* l : {Label15, Label16, Label17, Label18}) {
            l->clear();
        }
        for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
            e->clear();
        }
    }
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5}) {
        // The editors stay read-only until Insert or Edit enables them.
        e->setEnabled(false);
    }
    // A protected record can be neither deleted nor edited.
    const bool changeable = index && !table_.records[*index].isProtected();
    addieren->setEnabled(mode_ == EditMode::none);
    loeschen->setEnabled(mode_ == EditMode::none && changeable);
    editieren->setEnabled(mode_ == EditMode::none && changeable);
    uebergeben->setEnabled(false);
    abbrechen->setEnabled(false);
    holen->hide();
    // OK needs a selected record to hand over.
    BitBtn1->setEnabled(index.has_value());
}

// While a record is entered or edited nothing else may be chosen or changed: a Post acts on
// the mode and the record it began with.
void TForm4::setEditing(EditMode mode) {
    mode_ = mode;
    const bool idle = mode == EditMode::none;
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, BitBtn5, BitBtn6, BitBtn3, BitBtn4}) {
        w->setEnabled(idle);
    }
    // Leaving through OK or Cancel is not offered while an edit is open.
    BitBtn1->setVisible(idle);
    BitBtn2->setVisible(idle);
    holen->setVisible(mode == EditMode::inserting);
    if (!idle) {
        for (QPushButton* b : {addieren, editieren, loeschen}) {
            b->setEnabled(false);
        }
    }
}

void TForm4::enablePost() {
    // Post needs all four fields, since Post refuses a record with an empty field.
    uebergeben->setEnabled(!Edit2->text().isEmpty() && !Edit3->text().isEmpty() && !Edit4->text().isEmpty() &&
                           !Edit5->text().isEmpty());
}

void TForm4::tidyNumber(QLineEdit* field, QLabel* label, int decimals) {
    enablePost();
    // An empty field clears its label and is not tidied.
    if (field->text().isEmpty()) {
        label->clear();
        return;
    }
    field->setText(fromLatin1(tidyCoordinate(toLatin1(field->text()), decimals)));
    label->setText(field->text());
}

void TForm4::limitWhileTyping(QLineEdit* field, const FieldLimit& limit) {
    if (const auto breach = limitBreach(limit, toLatin1(field->text()))) {
        // Setting the replacement fires textChanged again, so the replacement is checked in turn.
        field->setText(fromLatin1(breach->replacement));
    }
}

}  // namespace zenova
