// The main sequence and its closing question.
#include "main_sequence.h"

#include "application_report.h"
#include "essay_form.h"
#include "images.h"
#include "key_press.h"
#include "pattern_fields.h"
#include "personal_form.h"
#include "role_forms.h"
#include "role_menu.h"

namespace vok {

// The key is returned as typed, in either case, so the caller has to fold it before comparing.
char ask_closing_question(Console& console) {
    console.clear_screen();
    console.goto_xy(1, 1);
    console.write_line("                 Thank you for filling out the VOK Application!");
    console.write_line();
    console.write_line();
    console.write_line("  Have you filled out all of the information in this application completely");
    console.write_line("  and honestly?  ");
    // Nothing here shows the cursor again; run_main_sequence does so, in the next pass or before
    // the program ends.
    console.set_cursor_shape(CursorShape::hidden);
    for (;;) {
        // An extended key is read whole, so its scan code cannot be taken for a Y or N.
        const std::uint8_t key = console.read_key_press();
        if (key == 'Y' || key == 'y') {
            console.write_line();
            console.write_line();
            console.write_line("  This application produces a file with the extension .APP.  This is a");
            console.write_line("  text file.  Zip this file along with some of your best work and upload");
            console.write_line("  it to Tarnwell on Emberhold (555)--VOK CHQ or upload it to");
            console.write_line("  any VOK Member and they will make sure it gets to Tarnwell.");
            // Holds the text on screen until a key is pressed. That key is dropped; the result is
            // still the one that answered the question.
            console.read_key_press();
            return static_cast<char>(key);
        }
        if (key == 'N' || key == 'n') {
            console.write_line();
            console.write_line();
            console.write_line("  This application will now send you back to the information entering");
            console.write_line("  section.  If you wish to quit, press CTRL-BREAK at any time.");
            console.read_key_press();
            return static_cast<char>(key);
        }
        // Reached by every key but Y and N; the question stays on screen and is not drawn again.
        warning_beep(console);
    }
}

// The sheet in app lives through all passes, so a form run again after "N" starts from the answers
// already stored there.
void run_main_sequence(AppState& app) {
    Console& con = app.console;
    run_role_menu(app);
    // Looked up once, because the menu is not shown again: every pass uses the same role form, or
    // none when Esc left the role code at 0.
    const RoleForm* role_form = find_role_form(app.sheet.role_code);
    for (;;) {
        run_personal_form(app);
        app.fader.fade_out();
        con.set_cursor_shape(CursorShape::normal);
        // Without a role form nothing fades in between, and a second fade_out
        // would save the darkened palette for every later screen.
        if (role_form != nullptr) {
            run_role_form(app, *role_form);
            app.fader.fade_out();
        }
        run_essay_form(app);
        if (Console::up_case(static_cast<std::uint8_t>(ask_closing_question(con))) == 'Y') {
            // A failure in here ends the program, so the exit picture appears only after the
            // report is complete.
            write_report(con, app.sheet);
            break;
        }
    }
    // The screen is cleared and the picture drawn while the palette is dark, so that only the
    // finished picture fades in.
    app.fader.fade_out();
    con.clear_screen();
    con.show_image(images::app_exit_image);
    app.fader.fade_in();
    con.goto_xy(1, 24);
    con.set_cursor_shape(CursorShape::normal);
    // Does not return, which the [[noreturn]] promise of this function depends on.
    con.end_program(0);
}

void run_generator(Console& console) {
    AppState app(console);
    run_main_sequence(app);
}

} // namespace vok
