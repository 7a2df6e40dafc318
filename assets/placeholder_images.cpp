// Blank stand-ins of the catalogue sizes until the drawn pictures are compiled.
#include "images.h"

#include <array>
#include <cstdint>

namespace vok::images {
namespace {
// Builds blank cell memory at compile time, a space at each even offset and attribute 0x07 at each
// odd one, and one array serves every picture of its size. An odd size ends on a space without its
// attribute: 3373 bytes hold 1,686 pairs and one more space.
template <std::size_t N> constexpr std::array<std::uint8_t, N> blank() {
    std::array<std::uint8_t, N> a{};
    for (std::size_t i = 0; i < N; ++i) a[i] = i % 2 == 0 ? ' ' : 0x07;
    return a;
}
constexpr auto k3262 = blank<3262>();
constexpr auto k3840 = blank<3840>();
constexpr auto k3850 = blank<3850>();
constexpr auto k3360 = blank<3360>();
constexpr auto k3373 = blank<3373>();
constexpr auto k3864 = blank<3864>();
constexpr auto k3682 = blank<3682>();
constexpr auto k4028 = blank<4028>();
constexpr auto k3878 = blank<3878>();
constexpr auto k3374 = blank<3374>();
} // namespace
// images.h has already declared these extern; without that include a const at namespace scope
// would be local to this file.
const ScreenImage app_title_image{k3262};
const ScreenImage app_personal_image{k3840};
const ScreenImage app_ansi_form_image{k3850};
const ScreenImage app_vga_form_image{k3360};
const ScreenImage app_coder_form_image{k3850};
const ScreenImage app_musician_form_image{k3850};
const ScreenImage app_courier_form_image{k3373};
const ScreenImage app_essay_image{k3864};
const ScreenImage app_exit_image{k3682};
const ScreenImage view_intro_image{k4028};
const ScreenImage view_main_image{k3878};
const ScreenImage view_exit_image{k3374};
} // namespace vok::images
