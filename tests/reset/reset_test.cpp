// somarik_reset() puts every writable object of the library back as it was.
// The objects are not listed by hand: the test reads the names of the
// library's data objects from its archive and their places in this program
// from its own symbol table (both with nm), so a variable added to the
// library and missed by its part's reset fails here without anyone telling
// the test about it. The program links the whole archive, so every object of
// the library is in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <somarik/gfx/device_internal.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/reset.h>
#include <somarik/text/writer.h>

#include "app/app.h"
#include "tests/support/program_run.h"

namespace somarik {
namespace {

// Objects of the library that somarik_reset() leaves alone on purpose, by
// the part of their (mangled) name that names them.
const char* const KEPT_ACROSS_RESETS[] = {
    // The machine the host installed and the program's name in messages:
    // the host's, set before the program starts.
    "4host12_GLOBAL__N_19g_current",
    "4host12_GLOBAL__N_114g_message_name",
    // The run in progress and whether the process ends with it: the
    // runner's, set as a run starts and ends.
    "4host12_GLOBAL__N_110active_runE",
    "4host12_GLOBAL__N_115exit_at_run_endE",
    // The end signals a run watches (host/run/end_signals.cpp): the signal
    // caught and the handlers it put back when the run ends.
    "4host12_GLOBAL__N_16caughtE",
    "4host12_GLOBAL__N_18previousE",
    // Caches of the font and file services: font files read once, what their
    // first bytes said and the map from JIS to Unicode (with their locks and
    // once-guards), the probe
    // of the kernel's openat2, the random sources of temporary names and the
    // empty folder name returned for an unknown drive.
    "4host12_GLOBAL__N_111cache_mutex",
    "open_font_file",
    "starts_like_a_font",
    "shared_unicode_map",
    "g_kernel_has_openat2",
    "keep_old_content",
    "temporary_name",
    "create_beside",
    "DosFiles6folder",
    // What the processor can do, asked once at start-up (the kernel's row
    // writer picks its widest path by them; the model tests switch them).
    "rows_use_avx2",
    "rows_use_avx512vl",
    "rows_use_avx512",
};

struct Object {
    std::string name;
    uintptr_t address;
    size_t size;
};

// Lines of a command's standard output.
std::vector<std::string> output_lines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return lines;
    char buffer[4096];
    std::string line;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    pclose(pipe);
    return lines;
}

bool is_data_type(const std::string& type) {
    return type == "b" || type == "B" || type == "d" || type == "D" || type == "u" || type == "V";
}

// The library's data objects by mangled name: its own (in namespace
// somarik), not type information, exception tables or a run-time's.
std::set<std::string> library_object_names() {
    std::set<std::string> names;
    for (const std::string& line : output_lines(std::string(SOMARIK_NM) + " --defined-only " SOMARIK_LIBRARY_PATH)) {
        std::istringstream in(line);
        std::string address, type, name;
        if (!(in >> address >> type >> name) || !is_data_type(type)) continue;
        if (name.find("7somarik") == std::string::npos) continue;
        if (name.rfind("_ZTI", 0) == 0 || name.rfind("_ZTS", 0) == 0 || name.rfind("_ZTV", 0) == 0 ||
            name.rfind("DW.ref.", 0) == 0 || name.rfind("__odr_asan", 0) == 0)
            continue;
        names.insert(name);
    }
    return names;
}

bool kept_across_resets(const std::string& name) {
    for (const char* part : KEPT_ACROSS_RESETS)
        if (name.find(part) != std::string::npos) return true;
    return false;
}

// Address ranges this process may write.
std::vector<std::pair<uintptr_t, uintptr_t>> writable_ranges() {
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        char perms[5] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) == 3 && perms[1] == 'w')
            ranges.emplace_back(from, to);
    }
    return ranges;
}

// The library's writable objects in this program, less those kept on purpose.
std::vector<Object> library_objects() {
    const std::set<std::string> names = library_object_names();
    // This program's symbol table gives link-time addresses; a known
    // function gives the distance to where the program was loaded.
    std::vector<Object> found;
    uintptr_t reset_at = 0;
    std::error_code error;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    for (const std::string& line : output_lines(std::string(SOMARIK_NM) + " --defined-only -S '" + program + "'")) {
        std::istringstream in(line);
        std::string address, size, type, name;
        if (!(in >> address >> size >> type >> name)) continue;  // symbols without a size are not objects
        if (name == "_ZN7somarik13somarik_resetEv") reset_at = std::stoull(address, nullptr, 16);
        if (!is_data_type(type) || names.count(name) == 0 || kept_across_resets(name)) continue;
        found.push_back({name, std::stoull(address, nullptr, 16), std::stoull(size, nullptr, 16)});
    }
    const uintptr_t load = reinterpret_cast<uintptr_t>(&somarik_reset) - reset_at;
    const auto ranges = writable_ranges();
    std::vector<Object> objects;
    for (Object o : found) {
        o.address += load;
        for (const auto& [from, to] : ranges)
            if (o.address >= from && o.address + o.size <= to) {
                objects.push_back(o);
                break;
            }
    }
    return objects;
}

// Bytes are read and written as plain memory: an object's symbol may cover
// the guard bytes the address sanitizer puts after it.
__attribute__((no_sanitize("address"))) void copy_bytes(uint8_t* to, const uint8_t* from, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
}

__attribute__((no_sanitize("address"))) void fill_bytes(uint8_t* to, uint8_t value, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = value;
}

using Snapshot = std::map<std::string, std::vector<uint8_t>>;

Snapshot snapshot(const std::vector<Object>& objects) {
    // The frame counter only ever grows, so that a host sees a reset as a
    // change of the screen: it is the one field of the device compared as
    // if it were zero.
    const uint32_t generation = device_state.generation;
    device_state.generation = 0;
    Snapshot s;
    for (const Object& o : objects) {
        std::vector<uint8_t> bytes(o.size);
        copy_bytes(bytes.data(), reinterpret_cast<const uint8_t*>(o.address), o.size);
        s[o.name + "@" + std::to_string(o.address)] = std::move(bytes);
    }
    device_state.generation = generation;
    return s;
}

// The demangled names of the objects whose bytes differ.
std::string differences(const Snapshot& before, const Snapshot& after) {
    std::string names;
    for (const auto& [key, bytes] : before) {
        auto it = after.find(key);
        if (it != after.end() && it->second == bytes) continue;
        const std::string mangled = key.substr(0, key.find('@'));
        std::vector<std::string> shown = output_lines("echo '" + mangled + "' | c++filt");
        size_t first = 0;
        while (it != after.end() && first < bytes.size() && bytes[first] == it->second[first]) ++first;
        names += "  " + (shown.empty() ? mangled : shown[0]) + " (from byte " + std::to_string(first) + ")\n";
    }
    return names;
}

std::string script_without_shots(const std::string& file) {
    std::ifstream in(file);
    std::string line, script;
    while (std::getline(in, line))
        if (line.rfind("shot ", 0) != 0) script += line + "\n";
    return script;
}

class ResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::vector<Object> objects = library_objects();
        objects_ = objects;
        ASSERT_GT(objects_.size(), 50u) << "the library's objects were not found (nm: " SOMARIK_NM ")";
        host::set_current(&machine_);
        somarik_reset();
        start_ = snapshot(objects_);
    }
    void TearDown() override {
        somarik_reset();
        host::set_current(nullptr);
    }

    host::HeadlessMachine machine_;
    std::vector<Object> objects_;
    Snapshot start_;
};

TEST_F(ResetTest, FindsTheObjectsOfEveryLayer) {
    // A few objects from every layer, as a check on how they are found.
    std::string all;
    for (const Object& o : objects_) all += o.name + "\n";
    for (const char* name : {"ptr_present", "txt_tab_width", "ev_queue", "menu_bar", "win_stack", "fs_name",
                             "device_state", "kbd_flag_resize"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST_F(ResetTest, PutsBackWhatARunOfTheDemonstrationChanged) {
    for (const char* scene : {"typical_mouse.script", "typical_keys.script"}) {
        testing::run_in_process(app_main, "somarik-demo",
                                script_without_shots(std::string(SOMARIK_SOURCE_DIR) + "/tests/scenes/" + scene), {});
        host::set_current(&machine_);
        txt_tab_width = 2;  // a public setting the demonstration leaves alone
        somarik_reset();
        EXPECT_EQ(differences(start_, snapshot(objects_)), "") << "after " << scene;
    }
}

TEST_F(ResetTest, PutsBackEveryObjectWhateverItHeld) {
    // Every byte of every object changed, so that an object no reset knows
    // of is caught even when no run happens to change it.
    for (const Object& o : objects_) fill_bytes(reinterpret_cast<uint8_t*>(o.address), 0xA5, o.size);
    somarik_reset();
    EXPECT_EQ(differences(start_, snapshot(objects_)), "");
}

}  // namespace
}  // namespace somarik
