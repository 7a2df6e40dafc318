// The twelve pictures compiled into the programs: nine for vokapp, three for
// vokview. Each is a ScreenImage of cell-memory bytes; see assets/*.pic.
#pragma once

#include "machine/screen_image.h"

namespace vok::images {

extern const ScreenImage app_title_image;
extern const ScreenImage app_personal_image;
extern const ScreenImage app_ansi_form_image;
extern const ScreenImage app_vga_form_image;
extern const ScreenImage app_coder_form_image;
extern const ScreenImage app_musician_form_image;
extern const ScreenImage app_courier_form_image;
extern const ScreenImage app_essay_image;
extern const ScreenImage app_exit_image;

extern const ScreenImage view_intro_image;
extern const ScreenImage view_main_image;
extern const ScreenImage view_exit_image;

} // namespace vok::images
