// All twelve pictures by name, for the tools and tests that handle every one
// of them (a program links only its own and never includes this).
#pragma once

#include "images.h"

#include <string_view>

namespace vok::images {

struct NamedImage {
    std::string_view name;
    const ScreenImage* image;
};

inline constexpr NamedImage kAllImages[] = {
    {"app_title_image", &app_title_image},
    {"app_personal_image", &app_personal_image},
    {"app_ansi_form_image", &app_ansi_form_image},
    {"app_vga_form_image", &app_vga_form_image},
    {"app_coder_form_image", &app_coder_form_image},
    {"app_musician_form_image", &app_musician_form_image},
    {"app_courier_form_image", &app_courier_form_image},
    {"app_essay_image", &app_essay_image},
    {"app_exit_image", &app_exit_image},
    {"view_intro_image", &view_intro_image},
    {"view_main_image", &view_main_image},
    {"view_exit_image", &view_exit_image},
};

} // namespace vok::images
