// Drawing and scrolling the list panel. A row is blanked by deleting it and
// inserting it again, so the rows around it keep their content; scrolling
// moves all three columns by one row and writes only the entering row.
#include "list_panel.h"

#include <algorithm>
#include <utility>

namespace vok {

void ListPanel::write_cell(Field field, int entry) {
    const CatalogueEntry& e = catalogue_.names(entry);
    switch (field) {
    case Field::name: console_.write_text(e.name); break;
    case Field::artist: sauce_.write_artist_cell(console_, e.path); break;
    case Field::description: sauce_.write_title_cell(console_, e.path); break;
    }
}

void ListPanel::scan_catalogue(std::string_view mask) {
    selected_ = 1;
    panel_row_ = 1;
    console_.goto_xy(1, 1);
    if (!catalogue_.scan(mask)) {
        console_.set_text_color(kSelectedColour);
        console_.write_line("  No Files!");
        return;
    }
    console_.set_text_color(kRowColour);
    for (int r = 1; r <= std::min(catalogue_.count(), kPanelRows); ++r) {
        select_window(kNameColumn);
        console_.goto_xy(1, r);
        console_.clear_to_eol();
        write_cell(Field::name, r);
        select_window(kArtistColumn);
        console_.goto_xy(1, r);
        console_.clear_to_eol();
        write_cell(Field::artist, r);
        select_window(kDescriptionColumn);
        console_.goto_xy(1, r);
        write_cell(Field::description, r);

        // Row 1 is the selected row, drawn again over what is there.
        select_window(kNameColumn);
        console_.goto_xy(1, 1);
        console_.set_text_color(kSelectedColour);
        write_cell(Field::name, 1);
        select_window(kArtistColumn);
        console_.goto_xy(1, 1);
        write_cell(Field::artist, 1);
        select_window(kDescriptionColumn);
        console_.goto_xy(1, 1);
        write_cell(Field::description, 1);
        console_.set_text_color(kRowColour);
    }
}

void ListPanel::blank_row(int row) {
    console_.goto_xy(1, row);
    console_.delete_line();
    console_.insert_line();
}

void ListPanel::draw_row(Field field, const Window& column, int row, int entry) {
    select_window(column);
    blank_row(row);
    write_cell(field, entry);
}

void ListPanel::draw_entry(int row, int entry, int colour) {
    select_window(kNameColumn);
    blank_row(row);
    console_.set_text_color(colour);
    write_cell(Field::name, entry);
    draw_row(Field::artist, kArtistColumn, row, entry);
    draw_row(Field::description, kDescriptionColumn, row, entry);
}

void ListPanel::redraw_selection(int step) {
    draw_entry(panel_row_ - step, selected_ - step, kRowColour);
    draw_entry(panel_row_, selected_, kSelectedColour);
    select_window(kNameColumn);
}

void ListPanel::move_selection(Direction direction) {
    static constexpr std::pair<Field, Window> kPanelColumns[] = {
        {Field::name, kNameColumn}, {Field::artist, kArtistColumn}, {Field::description, kDescriptionColumn}};
    if (direction == Direction::up) {
        if (selected_ == 1) return;
        --selected_;
        if (panel_row_ == 1) {
            for (const auto& [field, column] : kPanelColumns) {
                select_window(column);
                console_.goto_xy(1, kPanelRows);
                console_.delete_line();
                console_.goto_xy(1, 1);
                console_.insert_line();
                write_cell(field, selected_);
            }
            select_window(kNameColumn);
        } else {
            --panel_row_;
        }
        redraw_selection(-1);
    } else {
        if (selected_ == catalogue_.count()) return;
        ++selected_;
        if (panel_row_ == kPanelRows) {
            for (const auto& [field, column] : kPanelColumns) {
                select_window(column);
                console_.goto_xy(1, 1);
                console_.delete_line();
                console_.goto_xy(1, kPanelRows);
                write_cell(field, selected_);
            }
        } else {
            ++panel_row_;
        }
        redraw_selection(+1);
    }
}

} // namespace vok
