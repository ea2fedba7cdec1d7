// The settings reader on any file. The input is the settings file found in
// the current folder; the decimal separator of the locale is "." for inputs
// of even length and "," for odd ones.
//
// Besides crashes it stops on a broken promise: a value read that the rules
// do not allow, or values that do not come back whole after saving them and
// reading the saved file (what the next start of the program sees).

#include "fuzz/fuzzcheck.h"

#include "common/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

using namespace korvex;
using korvex::fuzz::check;
namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path base;
    fs::path current; // holds the file under test
    fs::path program; // where the round trip saves
};

// One private folder for the whole run, in memory where the system has it.
const Folders& folders()
{
    static const Folders f = [] {
        std::error_code ec;
        fs::path root = fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        Folders made;
        made.base = root / ("korvex-settings-fuzz-" + std::to_string(std::random_device{}()));
        made.current = made.base / "current";
        made.program = made.base / "program";
        fs::create_directories(made.current);
        fs::create_directories(made.program);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folders().base, ignored);
        });
        return made;
    }();
    return f;
}

bool lengthAllowed(const std::u16string& text) { return text.size() >= 2 && text.size() <= 60; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Folders& f = folders();
    const fs::path file = f.current / std::u16string(kFontConverterSettings.fileName);
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        check(out != nullptr, "the input file can be made");
        check(std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0, "the input file can be written");
    }

    SettingsPlatform platform;
    platform.programFile = (f.program / "Korvex_fonts").u16string();
    platform.currentFolder = f.current.u16string();
    platform.desktop = DesktopRect{-1920, -200, 3840, 1280}; // two screens, one left of and above the main one
    platform.decimalSeparator = size % 2 == 0 ? u'.' : u',';

    LineList lines;
    SettingsValues values;
    fs::path found;
    const bool ok = readSettingsFile(lines, kFontConverterSettings, platform, values, &found);
    check(found == file, "the file in the current folder is the one read");
    check(storedValue(values.dialect) <= 2, "the dialect is one of three");
    check(values.mainLeft == 189 || (values.mainLeft > -1920 && values.mainLeft < -1920 + 3840 - 100),
          "the left edge lies on the desktop");
    check(values.mainTop == 107 || (values.mainTop > -200 && values.mainTop < -200 + 1280 - 100),
          "the top edge lies on the desktop");
    check(values.dataDir == programFolder(platform) || lengthAllowed(values.dataDir), "DataDir is 2 to 60 long");
    check(values.lastFile.empty() || lengthAllowed(values.lastFile), "LastFile is 2 to 60 long");
    if (!ok) {
        values.lastFile.clear();
        values.dialect = Dialect::MikroPascal;
    }

    // Save what was read, then start again from the saved file alone.
    const IoResult saved = writeSettingsFile(lines, kFontConverterSettings, platform, values);
    check(saved.ok, "the settings can be saved");
    SettingsPlatform next = platform;
    next.currentFolder.clear();
    LineList nextLines;
    SettingsValues again;
    check(readSettingsFile(nextLines, kFontConverterSettings, next, again), "the saved file reads back");
    check(again == values, "the saved values come back whole");
    return 0;
}
