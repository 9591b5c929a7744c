// Whole outputs of the commands whose numbers users stake evidence on, compared
// byte for byte with the files of tests/cli/golden: calculate, simulate with a
// seed, quick and engine-files on the bundled example and the test fixtures,
// standard output and every file they write. A change of any value, digit or
// line shows as a failing comparison naming the golden file.
//
// After an intended change of output, run the suite with RELATIX_UPDATE_GOLDEN=1
// in the environment: it rewrites the golden files in the source tree, and the
// change is then reviewed in the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "engine_files_fixture.h"
#include "platform/process_runner.h"
#include "support/temp_folder.h"

namespace relatix {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;

const fs::path kGoldenFolder = fs::path(RELATIX_SOURCE_DIR) / "tests" / "cli" / "golden";

bool updating() {
    const char* value = std::getenv("RELATIX_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// The run's temporary folder differs from run to run: it is written as <folder>.
std::string withoutFolder(std::string text, const TempFolder& folder) {
    const std::string path = folder.path().string();
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), "<folder>");
    return text;
}

void expectGolden(const std::string& name, const std::string& actual) {
    const fs::path golden = kGoldenFolder / name;
    if (updating()) {
        fs::create_directories(kGoldenFolder);
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: run with RELATIX_UPDATE_GOLDEN=1";
    const std::string expected = readFile(golden.string());
    if (expected == actual) return;
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    ADD_FAILURE() << name << " differs from the golden file at byte " << at << "\nexpected: ..."
                  << expected.substr(from, 200) << "\nactual:   ..." << actual.substr(from, 200);
}

std::string copyExample(const TempFolder& folder, const std::string& name) {
    const fs::path target = folder.path() / name;
    fs::copy_file(fs::path(RELATIX_SOURCE_DIR) / "examples" / name, target);
    return target.string();
}

// Runs the program itself from its program folder, where the linkage engine lies.
void expectRun(const std::string& golden, const std::vector<std::string>& args,
               const TempFolder& folder) {
    ProcessRequest request;
    request.executable = RELATIX_CLI_PATH;
    request.arguments = args;
    request.stdoutPath = folder.file(golden + ".out");
    request.stderrPath = folder.file(golden + ".err");
    EXPECT_EQ(runProcess(request), 0) << golden << "\n" << readFile(request.stderrPath);
    expectGolden(golden, withoutFolder(readFile(request.stdoutPath), folder));
}

TEST(CliGoldenOutputs, calculateOnTheBundledExampleAndTheDuo) {
    TempFolder folder;
    const std::string example = copyExample(folder, "half_siblings_linked.sav");
    expectRun("calculate_example.json", {"calculate", example, "--json"}, folder);
    expectRun("calculate_example.txt", {"calculate", example}, folder);
    expectRun("calculate_example_per_marker.json",
              {"calculate", example, "--per-marker", "--json", "--reference", "2"}, folder);
    expectRun("calculate_example_theta.txt",
              {"calculate", example, "--theta", "0.02", "--no-mutation", "--per-marker"}, folder);
    const std::string lrFile = folder.file("lr.txt");
    expectRun("calculate_example_lr_file_stdout.txt",
              {"calculate", example, "--lr-file", lrFile, "--hypothesis", "3"}, folder);
    expectGolden("calculate_example_lr_file.txt", readFile(lrFile));

    const std::string duo = testing::duoCaseFile(folder);
    expectRun("calculate_duo.json", {"calculate", duo, "--json", "--per-marker"}, folder);
}

TEST(CliGoldenOutputs, simulateWithASeed) {
    TempFolder folder;
    const std::string example = copyExample(folder, "half_siblings_linked.sav");
    const std::string raw = folder.file("raw.txt");
    expectRun(
        "simulate_example.json",
        {"simulate", example, "-n", "10", "--seed", "5", "--threads", "2", "--json", "--raw", raw},
        folder);
    expectGolden("simulate_example_raw.txt", withoutFolder(readFile(raw), folder));

    const std::string duo = testing::duoCaseFile(folder);
    expectRun("simulate_duo.txt", {"simulate", duo, "-n", "30", "--seed", "11", "--threads", "1"},
              folder);
    expectRun("simulate_duo_no_mutation.json",
              {"simulate", duo, "-n", "20", "--seed", "3", "--no-mutation", "--json"}, folder);
}

TEST(CliGoldenOutputs, quickOnTheBundledKovarianFile) {
    TempFolder folder;
    const std::string kov = copyExample(folder, "paternity_duo.kov");
    expectRun("quick_example.json", {"quick", kov, "--json", "--no-report"}, folder);
    expectGolden("quick_example_relatixed.txt",
                 withoutFolder(readFile(folder.file("paternity_duo_Relatixed.txt")), folder));
    expectRun("quick_example.txt", {"quick", kov, "--no-report"}, folder);
}

TEST(CliGoldenOutputs, engineFilesOnTheDuoFixture) {
    TempFolder folder;
    testing::writeDuoFiles(folder);
    expectRun("engine_files.json",
              {"engine-files", "--ped", folder.file("duo.ped"), "--dat", folder.file("duo.dat"),
               "--freq", folder.file("duo.freq"), "--map", folder.file("duo.map"), "--map2",
               folder.file("unlinked.map"), "-o", folder.file("lr.txt"), "-n", "10", "--seed", "4",
               "--json"},
              folder);
    expectGolden("engine_files_lr.txt", withoutFolder(readFile(folder.file("lr.txt")), folder));
    expectGolden("engine_files_simulated_data.ped",
                 readFile(folder.file("duo_simulated_data.ped")));
    expectGolden("engine_files_modified.freq", readFile(folder.file("duo_modified.freq")));
}

}  // namespace
}  // namespace relatix
