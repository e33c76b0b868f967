/*
 * The diagram window shows the sun-path chart that TForm1 draws, a data panel that repeats the
 * inputs and yearly results, and a time scroll and a day scroll. For the chosen special day it
 * shows sun elevation, azimuth, sunrises, sunsets and daylength, along with a legend. It also
 * holds 50 draggable labels, 26 for dates and 24 for hours. The hidden Edit1 holds the special day
 * that specialDay() reads, and selectedMinute_ holds the chosen time. A change of day or time
 * redraws the special-day path through TForm1::Linienzugaufruf and moves the sun symbol through
 * SpeedButton2Click. Closing the window re-enables the input windows under Old plotting.
 */
#include "TForm2.h"

#include "Diagram.h"
#include "Layout.h"
#include "Numeric.h"
#include "PictureBox.h"
#include "QtImageSurface.h"
#include "Readouts.h"
#include "TForm1.h"
#include "TForm4.h"
#include "ZenovaApplication.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>

namespace zenova {

namespace {

// The client keeps this fixed size inside a scroll area, so a smaller window scrolls instead of
// squeezing the layout.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 526;
// Opaque silver; drawLegend fills the legend with it, and drawSpecialDayLegend draws in silver to
// blank the special-day line.
constexpr QRgb kSilver = 0xffc0c0c0u;

// The drag limits of a label and the trash can at the chart's lower left.
constexpr int kLabelLeftMin = 227;
constexpr int kLabelLeftMax = 740;
constexpr int kLabelTopMax = 505;
// The trash can picture is 28 x 25 at (227, 480), so its right edge is 255. A label clamped to
// (240, 490) lands on it and is hidden; one at (260, 490) stays.
bool overTrashCan(int left, int top) { return top > 476 && left < 255; }

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Only the Window colour changes, which shows only because the drag labels fill their background.
void setBackground(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

// Drawn in code at the same 28 x 25 size as Image2, on a white background.
QImage trashCan() {
    QImage image(28, 25, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::lightGray);
    p.drawRect(7, 6, 13, 17);
    p.drawLine(5, 4, 22, 4);
    p.drawLine(11, 2, 16, 2);
    for (int x = 10; x <= 17; x += 3) {
        p.drawLine(x, 9, x, 20);
    }
    return image;
}

// A transparent 15 x 15 image holding a yellow disc with a red rim; Image4 uses the same
// premultiplied alpha format so the chart shows around it.
QImage sunSymbol() {
    QImage image(15, 15, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 0, 0), 1.5));
    p.setBrush(QColor(255, 255, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    return image;
}

}  // namespace

TForm2::TForm2(ZenovaApplication& app) : app_(app) {
    setObjectName("Form2");
    setWindowTitle("Sun Orbit Diagram");
    setFont(layout::windowFont());

    QMenu* diagram = menuBar()->addMenu("&Diagram");
    Speichern1 = layout::action(diagram, "Speichern1", "&Save");
    Druckereinrichten1 = layout::action(diagram, "Druckereinrichten1", "P&rinter setup");
    Drucken1 = layout::action(diagram, "Drucken1", "&Print");
    Schlieen1 = layout::action(diagram, "Schlieen1", "&Close");

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName("scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    client_ = new QWidget;
    client_->setObjectName("client");
    client_->setFixedSize(kClientWidth, kClientHeight);
    scrollArea_->setWidget(client_);
    setCentralWidget(scrollArea_);
    QWidget* c = client_;

    SpeedButton6 = layout::toolButton(c, "SpeedButton6", "Save", "Save Diagram", 4, 4);
    SpeedButton4 = layout::toolButton(c, "SpeedButton4", "Print", "Print diagram", 54, 4);
    SpeedButton5 = layout::toolButton(c, "SpeedButton5", "Close", "Close diagram", 104, 4);
    SpeedButton3 = layout::toolButton(c, "SpeedButton3", "Hours", "Change timepositions in plotting.", 154, 4);
    SpeedButton7 = layout::toolButton(c, "SpeedButton7", "Restore", "Restore all old positions.", 204, 4);
    // Hidden at 0,0; SpeedButton2Click is called directly throughout this file to refresh the sun
    // readout and symbol.
    SpeedButton2 = layout::toolButton(c, "SpeedButton2", "", "", 0, 0);
    SpeedButton2->hide();

    // Data panel.
    const auto row = [c](const QString& title, int y, const QString& name, const QString& unit, int x = 90) {
        layout::caption(c, title, 4, y);
        layout::caption(c, ":", x - 10, y);
        QLabel* value = layout::value(c, name, x, y, unit.isEmpty() ? 160 : 64);
        if (!unit.isEmpty()) {
            layout::caption(c, unit, x + 64, y);
        }
        return value;
    };
    Label65 = row("Location", 36, "Label65", "");
    Label66 = row("Longitude", 52, "Label66", "\u00b0 E");
    Label67 = row("Latitude", 68, "Label67", "\u00b0 N");
    Label113 = row("Time lag", 84, "Label113", "h to GMT");
    Label69 = row("Inclination", 100, "Label69", "\u00b0");
    // The orientation row is built by hand, so Button4Click can hide its caption, colon, value and
    // unit for a horizontal surface.
    orientationCaption = layout::caption(c, "Orientation", 4, 116);
    orientationColon = layout::caption(c, " : ", 76, 116);
    Label68 = layout::value(c, "Label68", 90, 116, 64);
    orientationUnit = layout::caption(c, "\u00b0", 154, 116);
    Label83 = row("Yearly sunhours", 136, "Label83", "h", 160);
    layout::caption(c, "Yearly average daylength", 4, 152);
    layout::caption(c, ":", 150, 152);
    // Label84 and Label85 hold the hours and minutes of the yearly average daylength;
    // Drucken1Click prints them.
    Label84 = layout::value(c, "Label84", 160, 152, 20);
    layout::caption(c, "h", 182, 152);
    Label85 = layout::value(c, "Label85", 196, 152, 20);
    layout::caption(c, "min", 218, 152);

    // Time panel.
    layout::caption(c, "Time :", 4, 178);
    // One position per minute of the day: 0 is 00:00 and 1439 is 23:59. Label52, Label54 and
    // Label55 show hour, minute and half of day.
    ScrollBar2 = layout::scrollBar(c, "ScrollBar2", 0, 1439, 60, 4, 196, 244);
    ScrollBar2->setToolTip("Choose time at selected day.");
    Label52 = layout::value(c, "Label52", 60, 178, 18);
    Label52->setAlignment(Qt::AlignRight);
    layout::caption(c, ":", 79, 178);
    Label54 = layout::value(c, "Label54", 84, 178, 18);
    Label55 = layout::value(c, "Label55", 106, 178, 30);
    // Taken on the surface, not on the horizon: the captions say so, the hints say why.
    const auto sunRow = [c](std::string_view title, std::string_view hint, int y, const QString& name) {
        QLabel* caption = layout::caption(c, text(title), 4, y, name + "Caption");
        layout::caption(c, ":", 150, y);
        QLabel* value = layout::value(c, name, 160, y, 90);
        caption->setToolTip(text(hint));
        value->setToolTip(text(hint));
        return value;
    };
    Label57 = sunRow(kSunElevationCaption, kSunElevationHint, 220, "Label57");
    Label59 = sunRow(kSunAzimuthCaption, kSunAzimuthHint, 236, "Label59");

    // Day panel.
    layout::caption(c, "Day :", 4, 264);
    Label51 = layout::value(c, "Label51", 40, 264, 80);
    QPalette red = Label51->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label51->setPalette(red);
    // Checkable: checked means Sun ON, which shows the special day's path, its legend entry and
    // the sun symbol.
    SpeedButton1 = layout::toolButton(c, "SpeedButton1", "Sun ON", "Show sun on special day in diagram (on/off).", 180,
                                      260);
    SpeedButton1->setFixedWidth(68);
    SpeedButton1->setCheckable(true);
    // One position per day of the year, 1 to 365.
    ScrollBar1 = layout::scrollBar(c, "ScrollBar1", 1, 365, 30, 4, 286, 244);
    ScrollBar1->setToolTip("Select special day.");
    // Holds the special day as text; specialDay parses it and clamps it to 1..365.
    Edit1 = new QLineEdit(c);
    Edit1->setObjectName("Edit1");
    Edit1->hide();
    layout::caption(c, "Sunrises and ", 4, 310);
    layout::caption(c, "sunsets :", 4, 326);
    Label79 = layout::value(c, "Label79", 82, 310, 38);
    Label101 = layout::value(c, "Label101", 120, 310, 28);
    layout::caption(c, "-", 152, 310);
    Label81 = layout::value(c, "Label81", 162, 310, 38);
    Label102 = layout::value(c, "Label102", 200, 310, 28);
    Label97 = layout::value(c, "Label97", 82, 326, 38);
    Label103 = layout::value(c, "Label103", 120, 326, 28);
    layout::caption(c, "-", 152, 326);
    Label99 = layout::value(c, "Label99", 162, 326, 38);
    Label104 = layout::value(c, "Label104", 200, 326, 28);
    layout::caption(c, "Daylength", 4, 346);
    layout::caption(c, ":", 76, 346);
    Label91 = layout::value(c, "Label91", 82, 346, 20);
    layout::caption(c, "h", 104, 346);
    Label92 = layout::value(c, "Label92", 118, 346, 20);
    layout::caption(c, "min", 140, 346);

    // Legend.
    Image3 = new PictureBox("Image3", 56, 70, c);
    Image3->move(4, 376);
    layout::caption(c, "Year\u00b4s 1st half", 64, 380);
    layout::caption(c, "Year\u00b4s 2nd half", 64, 397);
    localHorizonLegend = layout::caption(c, "Local horizon", 64, 415);
    Label77 = layout::caption(c, "Special day:", 64, 431, "Label77");
    Label78 = layout::value(c, "Label78", 140, 431, 80);

    // The same 531 x 505 size as TForm1's savedChart_, which is copied into it whole.
    Image1 = new PictureBox("Image1", 531, 505, c);
    Image1->move(kDiagramPictureLeft, 0);
    Image2 = new PictureBox("Image2", 28, 25, c);
    Image2->setImage(trashCan());
    Image2->move(kLabelLeftMin, 480);
    Image2->setToolTip("Trash can");
    // Shown only while SpeedButton2Click finds the sun on the chart and Sun is ON.
    Image4 = new PictureBox("Image4", 15, 15, c, QImage::Format_ARGB32_Premultiplied);
    Image4->setImage(sunSymbol());
    Image4->hide();

    // The movable labels lie above everything else; until a diagram places them they are
    // parked off the picture.
    for (int n = 1; n <= 50; ++n) {
        // n runs from 1 to 50. Labels 1-26 are date labels, and k = (n - 1) % 13 picks the
        // caption, so labels 1 and 14 share a caption. Curves 0-5 use navy and 6-12 green, the
        // colours of the legend's two half-year lines. Labels 27-50 show hours 1-24 in black. Each
        // label is stored at dragLabels[n - 1].
        const int k = (n - 1) % 13;
        const bool date = n <= 26;
        auto* l = new QLabel(date ? text(kCurveCaptions[k]) : text(hourLabelText(n - 26)), c);
        l->setObjectName(QString("Label%1").arg(n));
        l->setFont(layout::windowFont(10));
        l->setAutoFillBackground(true);
        setBackground(l, Qt::white);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, !date ? QColor(0, 0, 0) : (k <= 5 ? QColor(0, 0, 128) : QColor(0, 128, 0)));
        l->setPalette(p);
        l->adjustSize();
        layout::place(l, kHiddenAnchor);
        // This window's eventFilter turns the label's mouse events into a drag.
        l->installEventFilter(this);
        dragLabels[static_cast<std::size_t>(n - 1)] = l;
    }

    connect(ScrollBar1, &QScrollBar::actionTriggered, this, [this] { ScrollBar1Scroll(ScrollBar1->sliderPosition()); });
    connect(ScrollBar2, &QScrollBar::actionTriggered, this, [this] { ScrollBar2Scroll(ScrollBar2->sliderPosition()); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // The Close tool button runs Schlieen1Click, while the printer-setup menu entry runs
    // SpeedButton5Click.
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { Schlieen1Click(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(Speichern1, &QAction::triggered, this, [this] { SpeedButton6Click(); });
    connect(Druckereinrichten1, &QAction::triggered, this, [this] { SpeedButton5Click(); });
    connect(Drucken1, &QAction::triggered, this, [this] { SpeedButton4Click(); });
    connect(Schlieen1, &QAction::triggered, this, [this] { Schlieen1Click(); });
}

TForm2::~TForm2() = default;

// Sizes the window to the screen. Below 600 pixels it fills the screen less 25 and sits at 0,0. At
// exactly 600 it takes its full size at 0,0. Above that it is centred. Day 172 then becomes the
// special day, its curve is drawn, and the readout is refreshed.
void TForm2::FormCreate() {
    const QSize screen = app_.services().screen.size();
    if (screen.height() < 600) {
        resize(screen.width(), screen.height() - 25);
        move(0, 0);
    } else {
        resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
        if (screen.height() == 600) {
            move(0, 0);
        } else {
            move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
        }
    }
    ScrollBar2->setRange(0, 1439);
    ScrollBar2->setValue(0);
    ScrollBar1->setRange(1, 365);
    ScrollBar1->setValue(172);
    // Edit1 is set before Linienzugaufruf because that call reads specialDay() from it.
    Edit1->setText("172");
    Label51->setText(text(dateText(172)));
    Label78->setText(Label51->text());
    app_.form1().Linienzugaufruf();
    Image4->hide();
    uebergeben();
    SpeedButton2Click();
}

// Runs on each non-spontaneous show. It turns the Sun on, fills the yearly values, and jumps to
// the current date and time. The time lag is copied here because Button4Click does not write
// Label113.
void TForm2::FormShow() {
    SpeedButton1->setChecked(true);
    SpeedButton1->setText("Sun ON");
    // The special day's text shows with its caption: a "Sun OFF" before this Start hid both.
    Label77->show();
    Label78->show();
    Label113->setText(app_.form1().Edit6->text());
    // Label69 already holds Start's inclination text, so "0" selects the values for a horizontal
    // surface.
    const YearlyValues year = yearlyValues(app_.state().annualSunshineTimes, Label69->text() == "0");
    Label83->setText(QString::number(year.sunHours));
    Label84->setText(QString::number(year.averageDay.hours));
    Label85->setText(QString::number(year.averageDay.minutes));
    aktuelleZeit();
    tageslaenge();
    sonnengaenge();
}

// Undoes Button4Click's disabling of TForm1 and TForm4, and leaves Old plotting selected so the
// next Start reuses the stored diagram.
void TForm2::FormClose() {
    TForm1& form1 = app_.form1();
    form1.setEnabled(true);
    app_.form4().setEnabled(true);
    form1.RadioButton2->setEnabled(true);
    form1.RadioButton2->setChecked(true);
    form1.RadioButton1->setChecked(false);
}

// Takes the current date and time. For example, 14:30 on a given day gives minute 14 * 60 + 30 =
// 870 and that day's number. The day is written to Edit1 before the curve and the readout, which
// both read it. The scroll bars are set last with setValue, which emits no actionTriggered and so
// reruns no handler.
void TForm2::aktuelleZeit() {
    const QDateTime now = app_.services().clock.now();
    const int day = dayOfYear(now.date().month(), now.date().day());
    selectedMinute_ = now.time().hour() * 60 + now.time().minute();
    showClock(selectedMinute_);
    Edit1->setText(QString::number(day));
    showDay(day, true);
    app_.form1().Linienzugaufruf();
    Image4->hide();
    uebergeben();
    SpeedButton2Click();
    ScrollBar2->setValue(selectedMinute_);
    ScrollBar1->setValue(day);
}

void TForm2::ScrollBar2Scroll(int minute) {
    selectedMinute_ = minute;
    showClock(minute);
    SpeedButton2Click();
}

// With the Sun off, neither the legend's day nor the drawn curve changes; the daylength, sunrise
// and sunset readouts follow the day either way.
void TForm2::ScrollBar1Scroll(int day) {
    Image4->hide();
    Edit1->setText(QString::number(day));
    const bool sunOn = SpeedButton1->isChecked();
    showDay(day, sunOn);
    if (sunOn) {
        uebergeben();
        SpeedButton2Click();
    }
    tageslaenge();
    sonnengaenge();
    SpeedButton2Click();
}

// Enables the time controls and redraws the special-day curve for the current day over the bare
// chart.
void TForm2::uebergeben() {
    SpeedButton2->setEnabled(true);
    ScrollBar2->setEnabled(true);
    app_.form1().Linienzugaufruf();
}

// The readout text is always updated. The symbol moves and stays above the labels only when the
// readout says the sun falls on the chart, and it is visible only while Sun is ON.
void TForm2::SpeedButton2Click() {
    const SunReadout r = sunReadout(app_.context(), specialDay(), selectedMinute_, kDiagramPictureLeft);
    Label57->setText(text(r.elevationText));
    Label59->setText(text(r.azimuthText));
    if (!r.shown) {
        Image4->hide();
        return;
    }
    selectedClockTime_ = r.clockTime;
    Image4->move(r.symbolLeft, r.symbolTop);
    Image4->setVisible(SpeedButton1->isChecked());
    Image4->raise();
}

// The hours and minutes come from the day's entry in annualSunshineTimes. sonnengaenge reads
// Label91 afterwards, so every caller here runs this first.
void TForm2::tageslaenge() {
    const HoursAndMinutes length = hoursAndMinutes(sunshineHours(app_.state().annualSunshineTimes[specialDay()]));
    Label91->setText(QString::number(length.hours));
    Label92->setText(QString::number(length.minutes));
}

void TForm2::sonnengaenge() {
    const SunriseSunset s =
        sunriseSunset(app_.state().annualSunshineTimes[specialDay()], Label91->text() == "24" ? 24 : -1);
    const auto show = [](QLabel* time, QLabel* half, const ClockText& t) {
        time->setText(text(t.time));
        half->setText(text(t.halfOfDay));
    };
    show(Label79, Label101, s.firstStart);
    show(Label81, Label102, s.firstEnd);
    show(Label97, Label103, s.secondStart);
    show(Label99, Label104, s.secondEnd);
}

// Starts again from the bare chart and hides the symbol. With Sun ON, the current day's path,
// legend text and symbol return. The legend line is drawn red for ON and silver for OFF, which
// blends into the legend's background.
void TForm2::SpeedButton1Click() {
    Image1->setImage(app_.form1().savedChart());
    Image4->hide();
    const bool on = SpeedButton1->isChecked();
    SpeedButton1->setText(on ? "Sun ON" : "Sun OFF");
    if (on) {
        // The legend names the day whose path is drawn again, which the day scroll may
        // have moved while the sun was off.
        Label78->setText(Label51->text());
        uebergeben();
        SpeedButton2Click();
    }
    Label77->setVisible(on);
    Label78->setVisible(on);
    drawSpecialDayLegend(on);
}

void TForm2::SpeedButton3Click() {
    SunContext& context = app_.context();
    // Switches longestDay between 172 and 354; any other value stays as it is. The hour labels are
    // then parked and placed again from fresh anchors.
    context.longestDay = context.longestDay == 172 ? 354 : (context.longestDay == 354 ? 172 : context.longestDay);
    app_.state().hourLabelPositions.fill(kHiddenAnchor);
    app_.form1().Uhrzeitlabel();
}

void TForm2::SpeedButton7Click() {
    app_.form1().beschriftung();
    // Switching twice brings longestDay back to where it started and recomputes the hour labels
    // each time, so both label sets return to their computed places.
    SpeedButton3Click();
    SpeedButton3Click();
}

void TForm2::SpeedButton4Click() {
    const MessageButton answer = app_.services().dialogs.ask(
        {"Confirm:", "Colored printout ?", MessageIcon::question,
         {MessageButton::yes, MessageButton::no, MessageButton::cancel}, MessageButton::no},
        this);
    // Cancel, or closing the box, prints nothing; No is the default and gives a printout without
    // colour.
    if (answer != MessageButton::yes && answer != MessageButton::no) {
        return;
    }
    colouredPrintout_ = answer == MessageButton::yes;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // FormActivate records the dragged label positions, so the printout uses them.
    app_.form1().FormActivate();
    app_.form1().Drucken1Click();
    QApplication::restoreOverrideCursor();
}

void TForm2::SpeedButton5Click() { app_.form1().Druckereinrichten1Click(); }

void TForm2::SpeedButton6Click() {
    // This window stays disabled while TForm3 saves; FormActivate first records the label
    // positions for the file.
    setEnabled(false);
    app_.form1().FormActivate();
    app_.form1().Dateispeichern1Click();
}

void TForm2::Schlieen1Click() { close(); }

// Records the buttons, modifiers and press point in the label's own coordinates. Only the left
// button with no modifier starts a drag, and the label turns grey while it lasts.
void TForm2::Label1MouseDown(QLabel* label, QMouseEvent* event) {
    dragButtons_ = event->buttons();
    dragModifiers_ = event->modifiers();
    pressPoint_ = event->position().toPoint();
    if (dragButtons_ == Qt::LeftButton && dragModifiers_ == Qt::NoModifier) {
        dragging_ = true;
        setBackground(label, QColor(192, 192, 192));
    }
}

void TForm2::Label1MouseMove(QLabel* label, QMouseEvent* event) {
    if (dragButtons_ == Qt::LeftButton && dragModifiers_ == Qt::NoModifier) {
        const QPoint p = event->position().toPoint();
        // The offset from the press point keeps the grabbed spot under the cursor. For example,
        // pressed at (5, 3) and now at (9, 1), the label moves by (4, -2).
        label->move(label->x() + p.x() - pressPoint_.x(), label->y() + p.y() - pressPoint_.y());
    }
}

void TForm2::Label1MouseUp(QLabel* label, QMouseEvent* event) {
    dragButtons_ = event->buttons();
    dragModifiers_ = event->modifiers();
    Label1MouseMove(label, event);
    if (!dragging_) {
        return;  // only a drag begun with the left button alone places the label
    }
    dragging_ = false;
    // The drop is clamped to the chart's area. For example, (200, 520) becomes (227, 505), which
    // lies over the trash can, so the label is parked at kHiddenAnchor.
    const int left = std::clamp(label->x(), kLabelLeftMin, kLabelLeftMax);
    const int top = std::clamp(label->y(), 0, kLabelTopMax);
    layout::place(label, overTrashCan(left, top) ? kHiddenAnchor : LabelAnchor{left, top});
    setBackground(label, Qt::white);
}

// Curve k's first and second positions go to labels k + 1 and k + 14, the same pairing
// FormActivate reads back.
void TForm2::placeDateLabels(const DiagramState& state) {
    for (int k = 0; k < 13; ++k) {
        layout::place(label(k + 1), state.dateLabelPositions[k].first);
        layout::place(label(k + 14), state.dateLabelPositions[k].second);
    }
}

void TForm2::placeHourLabels(const DiagramState& state) {
    for (int h = 1; h <= 24; ++h) {
        layout::place(label(26 + h), state.hourLabelPositions[h - 1]);
    }
}

void TForm2::scrollToOrigin() {
    scrollArea_->horizontalScrollBar()->setValue(0);
    scrollArea_->verticalScrollBar()->setValue(0);
}

// A text of "400" gives 365, and "0" gives 1, so annualSunshineTimes is read with a day in that
// range.
int TForm2::specialDay() const { return std::clamp(parseInteger(Edit1->text().toStdString()), 1, 365); }

// Refills the legend and redraws its lines: navy, green, and red for the special day. The dotted
// black local-horizon line and its caption appear only when localHorizon is true, which
// Button4Click passes for an inclined surface.
void TForm2::drawLegend(bool localHorizon) {
    QImage& image = Image3->image();
    image.fill(kSilver);
    {
        QtImageSurface surface(image);
        surface.setPenWidth(2);
        const auto line = [&surface](int y, Colour colour) {
            surface.setPenColour(colour);
            surface.moveTo(2, y);
            surface.lineTo(52, y);
        };
        line(11, colours::navy);
        line(28, colours::green);
        line(62, colours::red);
        localHorizonLegend->setVisible(localHorizon);
        if (localHorizon) {
            surface.setPenWidth(1);
            surface.setPenStyle(PenStyle::dotted);
            line(46, colours::black);
        }
    }
    Image3->update();
}

// Only the special-day line at y = 62 is redrawn; the other legend lines are left as they are.
void TForm2::drawSpecialDayLegend(bool sunOn) {
    {
        QtImageSurface surface(Image3->image());
        surface.setPenWidth(2);
        surface.setPenColour(sunOn ? colours::red : colours::silver);
        surface.moveTo(2, 62);
        surface.lineTo(52, 62);
    }
    Image3->update();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // Only the 50 drag labels are handled. Their press, move and release events are consumed, so
    // the labels themselves never see them.
    if (label != nullptr && std::find(dragLabels.begin(), dragLabels.end(), label) != dragLabels.end()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Label1MouseDown(label, static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            Label1MouseMove(label, static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseButtonRelease:
            Label1MouseUp(label, static_cast<QMouseEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm2::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Every showing by Start, not a window coming back from the task bar.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    // FormClose re-enables the input windows before the window is closed.
    FormClose();
    QMainWindow::closeEvent(event);
}

// clockReadout splits the minute into the hour, minute and half-of-day texts.
void TForm2::showClock(int minute) {
    const ClockReadout r = clockReadout(minute);
    Label52->setText(text(r.hour));
    Label54->setText(text(r.minute));
    Label55->setText(text(r.halfOfDay));
}

// The legend's special-day text follows the day only when inLegend is true, which with the Sun off
// keeps the last drawn day.
void TForm2::showDay(int day, bool inLegend) {
    Label51->setText(text(dateText(day)));
    if (inLegend) {
        Label78->setText(Label51->text());
    }
}

}  // namespace zenova
