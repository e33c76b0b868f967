// Weather files as spreadsheet programs and converters leave them, read by a model through
// the real host and libraries: a file converted to decimal commas and one whose numbers
// are quoted that way are refused with what to do; one saved with a byte-order mark runs
// exactly as without it; a reference past its columns does not start the run.
#include "run_vireo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vireo_test::runVireo;

const std::string kWeather =
    "year,month,day,hour,G,D\n"
    "2023,6,21,10.5,712.5,180.25\n"
    "2023,6,21,11.5,805,190.5\n"
    "2023,6,21,12.5,840.75,201\n";

std::string model(const std::string& diffuse) {
    return "b 1 CALENDAR\np 1 2023 6 21 10.5 3 1\n"
           "b 2 CSVIN\np 2 0 'weather.csv'\n"
           "b 3 CONST\np 3 30 180 0.2\n"
           "b 4 GH2GT2 2.5 " + diffuse + " 3.1 3.2 3.3 1.1 1.2 1.3 1.4\np 4 0 39.742 -105.179 -7\n"
           "b 5 CSVOUT 4.1 4.2 4.3 4.4\np 5 'tilted.csv'\n";
}

struct WeatherRun {
    vireo_test::RunResult result;
    std::string tilted;
};

WeatherRun run(const std::string& weather, const std::string& diffuse = "2.6") {
    const std::string dir = vireo_test::scratchDirectory("weather-files");
    vireo_test::writeFile(dir + "/m.vireo", model(diffuse));
    vireo_test::writeFile(dir + "/weather.csv", weather);
    vireo_test::RunOptions o;
    o.workingDirectory = dir;
    WeatherRun r{runVireo({"m.vireo"}, o), {}};
    r.tilted = vireo_test::readFile(dir + "/tilted.csv");
    return r;
}

std::string replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

TEST(WeatherFiles, AsSpreadsheetsAndConvertersLeaveThem) {
    const WeatherRun plain = run(kWeather);
    ASSERT_EQ(plain.result.exitStatus, 0) << plain.result.out;
    EXPECT_EQ(std::count(plain.tilted.begin(), plain.tilted.end(), '\n'), 4);

    // The same file with a byte-order mark: the same messages and the same results.
    const WeatherRun marked = run("\xEF\xBB\xBF" + kWeather);
    EXPECT_EQ(marked.result.codes(), plain.result.codes());
    EXPECT_EQ(marked.tilted, plain.tilted);

    // Converted with sed 's/\./,/g': every row wider than its header. Refused at
    // initialisation, nothing run, no result file.
    const WeatherRun commas = run(replaced(kWeather, '.', ','));
    EXPECT_EQ(commas.result.exitStatus, 1);
    EXPECT_EQ(commas.result.first(305471)["i8"], "2");
    EXPECT_EQ(commas.result.first(305471)["i10"], "9");
    EXPECT_EQ(commas.result.first(305471)["i11"], "6");
    for (int code : commas.result.codes()) EXPECT_NE(code, 4051);
    EXPECT_TRUE(commas.tilted.empty());

    // Exported with decimal commas and comma separators, the numbers quoted.
    const WeatherRun quoted = run("year,month,day,hour,G,D\n2023,6,21,\"10,5\",\"712,5\",\"180,25\"\n");
    EXPECT_EQ(quoted.result.exitStatus, 1);
    EXPECT_EQ(quoted.result.first(305472)["s2"], "10,5");

    // The diffuse irradiance read one column past the file's six.
    const WeatherRun past = run(kWeather, "2.7");
    EXPECT_EQ(past.result.exitStatus, 1);
    EXPECT_EQ(past.result.first(304460)["s2"], "2.7");
    EXPECT_EQ(past.result.first(304460)["s3"], "outputs 1 to 6");
    EXPECT_TRUE(past.tilted.empty());
}

}  // namespace
