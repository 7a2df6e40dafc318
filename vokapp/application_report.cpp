// Report layout: the personal section, the section of the chosen role (heading
// and lines absent without a role), and the essay section.
#include "application_report.h"

#include "cp437.h"
#include "shell_quote.h"
#include "text_file.h"

#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace vok {

namespace {

// Lays out the answers of one run as a text report and writes it to a file named after the alias.
// The captions are constant tables matched to the answers by position, so a table and its answers
// must keep the same order. The three sections are written from top to bottom, each between
// separators that do not end their own line. Without a role, the middle section keeps its
// separators and empty lines but has no heading or answers. A separate function turns a failed
// run's exit data into a message for the user.
constexpr std::uint8_t kSeparatorChar = 0xC4;
constexpr int kSeparatorLength = 77;

// Each label: a caption padded to 20 characters, a colon and 11 spaces.
constexpr std::array<std::string_view, 17> kPersonalLabels{
    "Your Current Handle :           ", "Your Real Name      :           ", "Your City           :           ",
    "Your Province       :           ", "Your Birthday       :           ", "Your Voice Phone #  :           ",
    "Your Data Phone #   :           ", "Any Other Groups?   :           ", "Other Group #1      :           ",
    "Other Group #2      :           ", "Other Group #3      :           ", "SysOp?              :           ",
    "Your BBS Name       :           ", "Your BBS Phone #    :           ", "BBSing Experience   :           ",
    "Your Computer       :           ", "Your Modem          :           ",
};

constexpr std::array<std::string_view, 8> kAnsiArtistLabels{
    "Drawing ANSi For    :           ", "Expertise In        :           ", "Weaknesses In       :           ",
    "Cartoon or Shaded?  :           ", "Shaded ANSi's Made  :           ", "Cartoon ANSi's Made :           ",
    "Best ANSi           :           ", "Programs You Use    :           ",
};
// Six labels, so a VGA artist's report prints role answers 1 to 6 and nothing from the later
// entries.
constexpr std::array<std::string_view, 6> kVgaArtistLabels{
    "Your Video Card     :           ", "Drawing VGA for     :           ", "Expertise In        :           ",
    "Weaknesses In       :           ", "# of VGAs you made  :           ", "Programs You Use    :           ",
};
constexpr std::array<std::string_view, 8> kMusicianLabels{
    "Your Sound Card(s)  :           ", "Expertise In        :           ", "Weaknesses In       :           ",
    "Doing Music For     :           ", "MOD's Made          :           ", "Other's Made        :           ",
    "Best Song U've Made :           ", "Programs You Use    :           ",
};
constexpr std::array<std::string_view, 8> kCoderLabels{
    "Programming For     :           ", "Language(s) Known   :           ", "Expertise In        :           ",
    "Weaknesses In       :           ", "Largest Prog Made   :           ", "ANSi/VGA Loaders?   :           ",
    "Add Music?          :           ", "Visual Effects      :           ",
};
// Eleven labels use up the whole role_answer array; a twelfth would make write_report read past
// its end.
constexpr std::array<std::string_view, 11> kCourierLabels{
    "Courier Other Groups:           ", "Other Group #1      :           ", "Other Group #2      :           ",
    "Other Group #3      :           ", "Place #1            :           ", "Place #2            :           ",
    "Place #3            :           ", "Long Distance?      :           ", "Time's You'll Call  :           ",
    "Max. Modem Baud     :           ", "CPU Speed           :           ",
};

// Label i belongs to role answer entry i + 1.
struct RoleSection {
    // Compared with the sheet's role_code; the value 0 of a sheet without a role matches no
    // section.
    char role_code;
    std::string_view heading;
    // Refers to one of the constant tables above without copying it. Its length decides how many
    // role answers are printed.
    std::span<const std::string_view> labels;
};

constexpr std::array<RoleSection, 5> kRoleSections{{
    {'A', "                            ANSi Artist Information", kAnsiArtistLabels},
    {'V', "                            VGA Artist Information", kVgaArtistLabels},
    {'M', "                             Musician Information", kMusicianLabels},
    {'C', "                               Coder Information", kCoderLabels},
    {'U', "                              Courier Information", kCourierLabels},
}};

// Runs at compile time, so a caption of the wrong width stops the build instead of shifting its
// answer out of the column. With 32 characters each, the answers start in column 33.
constexpr bool all_labels_fit() {
    for (auto label : kPersonalLabels)
        if (label.size() != 32) return false;
    for (const auto& section : kRoleSections)
        for (auto label : section.labels)
            if (label.size() != 32) return false;
    return true;
}
static_assert(all_labels_fit(), "every label is 32 characters");

constexpr std::string_view kPersonalHeading = "                             Personal Information";
constexpr std::string_view kEssayHeading = "                                Essay Question";

// The separator's line end comes from the write_line that follows it.
void write_separator(TextFile& file) {
    for (int i = 0; i < kSeparatorLength; ++i)
        file.write_char(kSeparatorChar);
}
} // namespace

// Builds a name that stays in the current directory whatever the alias holds: "A/" gives
// "A_-vok.app" and "-x" gives "_x-vok.app". Different aliases can therefore lead to the same name.
std::string report_file_name(const Alias& alias) {
    // Besides giving a usable name, this early return ensures that name.front() below has a
    // character to look at.
    if (alias.empty()) return "noalias-vok.app";
    std::string name;
    for (std::size_t i = 0; i < alias.size(); ++i) {
        const std::uint8_t c = alias.byte(i);
        // Control characters, DEL, both kinds of slash and the colon are replaced, since they
        // could split a path or garble a listing. A space is kept.
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':')
            name += '_';
        else if (c < 128)
            name += static_cast<char>(c);
        else
            append_utf8(name, cp437_to_unicode(c));
    }
    // Many commands would take a file name with a leading dash for an option.
    if (name.front() == '-') name.front() = '_';
    return name + "-vok.app";
}

void write_report(Console& console, const AnswerSheet& sheet) {
    TextFile file(console);
    file.open_text_replace(report_file_name(sheet.alias));

    write_separator(file);
    // Ends the separator's line; the heading would otherwise continue it.
    file.write_line();
    file.write_line(kPersonalHeading);
    write_separator(file);
    // The first of these two calls ends the separator's line, the second makes the spacer line.
    // Here both carry a blank, unlike the empty lines after the other headings.
    file.write_line(" ");
    file.write_line(" ");
    // Pointer i belongs to kPersonalLabels[i]. The size is fixed at 17, so a forgotten entry would
    // compile and leave a null pointer at the end for the loop below to follow. The alias is not
    // listed; it appears only in the file name.
    const std::array<const Answer*, 17> personal{
        &sheet.handle,        &sheet.real_name,     &sheet.city,          &sheet.province,
        &sheet.birthday,      &sheet.voice_phone,   &sheet.data_phone,    &sheet.in_other_groups,
        &sheet.other_group_1, &sheet.other_group_2, &sheet.other_group_3, &sheet.is_sysop,
        &sheet.bbs_name,      &sheet.bbs_phone,     &sheet.nup,           &sheet.computer,
        &sheet.modem,
    };
    for (std::size_t i = 0; i < personal.size(); ++i) {
        file.write_text(kPersonalLabels[i]);
        file.write_line(*personal[i]);
    }
    file.write_line();
    file.write_line();

    write_separator(file);
    file.write_line();
    // Stays null when no section has the sheet's role code, and both uses below test for that.
    const RoleSection* role = nullptr;
    for (const RoleSection& section : kRoleSections)
        if (section.role_code == sheet.role_code) role = &section;
    if (role != nullptr) file.write_line(role->heading);
    write_separator(file);
    // The first call ends the separator's line, and the second leaves an empty line before the
    // answers.
    file.write_line();
    file.write_line();
    if (role != nullptr) {
        // Bounded by the labels, not by the eleven answers, so entries that the role does not use
        // leave no lines behind.
        for (std::size_t i = 0; i < role->labels.size(); ++i) {
            file.write_text(role->labels[i]);
            file.write_line(sheet.role_answer[i]);
        }
    }
    file.write_line();
    file.write_line();

    write_separator(file);
    file.write_line();
    file.write_line(kEssayHeading);
    write_separator(file);
    file.write_line();
    file.write_line();
    // All ten lines are written, empty ones too, so this section has the same height in every
    // report.
    for (const EssayLine& line : sheet.essay_line)
        file.write_line(line);
    // No write_line follows this last separator, so nothing here ends its line.
    write_separator(file);
    file.close_text();
}

// An empty result means that the exit names no file and there is nothing to report. Otherwise a
// system error number, when there is one, is preferred to the exit code: cause 0 with code 5 reads
// "run-time error 5".
std::string report_failure(const ProgramExit& exit) {
    if (exit.file.empty()) return {};
    const std::string cause =
        exit.cause != 0 ? std::strerror(exit.cause) : "run-time error " + std::to_string(exit.code);
    return "cannot write " + shell_quote(exit.file) + ": " + cause;
}

} // namespace vok
