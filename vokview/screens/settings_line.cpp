// The three settings commands and their cells on row 22 (absolute): the mask
// field at columns 14 to 26, the view mode at 44, pausing at 72, all in dark
// grey on the light grey of the picture's boxes.
#include "settings_line.h"

namespace vok {
namespace {
constexpr int kRow = 22;
constexpr int kMaskColumn = 14, kMaskFieldEnd = 26;
constexpr int kModeColumn = 44;
constexpr int kPausingColumn = 72;
constexpr int kValueColour = 8;
constexpr std::uint8_t kFieldAttr = 0x70 | kValueColour; // on the light grey of the boxes
constexpr int kInputEndColour = 15;
constexpr const char* kBlankField = "            ";
constexpr const char* kFallbackField = "ART (NO VOK)";
} // namespace

void SettingsLine::enter_mask() {
    console_.set_window(kMaskColumn, kRow, kMaskFieldEnd, kRow);
    console_.goto_xy(1, 1);
    console_.write_text(kBlankField);
    console_.goto_xy(1, 1);
    console_.set_text_color(kValueColour);
    const Text typed = console_.read_line(kMaskLength);
    console_.set_text_color(kInputEndColour);
    set_mask(typed);
}

void SettingsLine::set_mask(std::string_view text) {
    Text mask;
    mask.assign(text);
    console_.set_window(1, 1, kColumns, 25);
    console_.goto_xy(kMaskColumn, kRow);
    if (mask.empty()) {
        mask.assign(kUsualMask);
    } else {
        for (std::size_t i = 0; i < mask.size(); ++i)
            mask[i] = static_cast<char>(Console::up_case(mask.byte(i)));
    }
    // A mask given at start-up lands on the picture's *.VOK: blank it first.
    console_.set_text_color(kValueColour);
    console_.write_text(kBlankField);
    console_.goto_xy(kMaskColumn, kRow);
    console_.write_line(mask);

    mask_.assign(mask);
    panel_.scan_catalogue(mask);
    show_mask();
}

void SettingsLine::show_mask() {
    // Where the usual mask found nothing, the field says what is listed instead.
    const Window window = console_.window();
    const std::uint8_t attr = console_.text_attr();
    console_.set_window(1, 1, kColumns, 25);
    console_.set_text_attr(kFieldAttr);
    console_.goto_xy(kMaskColumn, kRow);
    console_.write_text(kBlankField);
    console_.goto_xy(kMaskColumn, kRow);
    console_.write_text(panel_.catalogue().fallback() ? std::string_view(kFallbackField) : mask_.view());
    console_.set_window(window.left, window.top, window.right, window.bottom);
    console_.set_text_attr(attr);
}

void SettingsLine::toggle_pausing() {
    settings_.pausing = !settings_.pausing;
    const char* label = settings_.pausing ? "ON " : "OFF";
    console_.set_window(1, 1, kColumns, 25);
    console_.goto_xy(kPausingColumn, kRow);
    console_.set_text_color(kValueColour);
    console_.write_text(label);
}

void SettingsLine::toggle_view_mode() {
    settings_.view_mode = settings_.view_mode == kView80x25 ? kView80x50 : kView80x25;
    const char* label = settings_.view_mode == kView80x50 ? "80x50" : "80x25";
    console_.set_window(1, 1, kColumns, 25);
    console_.goto_xy(kModeColumn, kRow);
    console_.set_text_color(kValueColour);
    console_.write_text(label);
}

} // namespace vok
