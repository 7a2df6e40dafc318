// The display's tests run on the in-memory machine, in a scratch folder of
// their own that the art files are written to.
#pragma once

#include "file_display.h"
#include "scratch_dir.h"
#include "test_files.h"
#include "testing/memory_platform.h"

#include <string_view>

namespace vok::testing {

struct DisplayRig {
    ScratchDir dir{ScratchDir::entered};
    MemoryPlatform platform;
    Console con{platform};
    ViewerSettings settings;

    // `file` as ART.VOK, shown as the viewer shows a file.
    void show(std::string_view file) {
        test::write_file("ART.VOK", file);
        show_file(con, settings, "ART.VOK");
    }
};

} // namespace vok::testing
