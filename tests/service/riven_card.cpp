/*
 * Paints a riven card into an in-memory image and returns it as PNG bytes, together with the pixel
 * box of each text. The image is built from back to front: dark screen, card face, rim, then the
 * title and the stat lines going down from it. Each line of text is laid out by Pango, drawn
 * through Cairo and measured, and its box is added in drawing order, so the boxes match the title
 * and then the stats. The PNG is encoded last, once the drawing is done.
 */
#include "riven_card.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace cv::service::testing {
namespace {

struct CairoRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};
template <class T>
using Owned = std::unique_ptr<T, CairoRelease>;

constexpr int card_width = 520;
constexpr int title_pixels = 34;
constexpr int stat_pixels = 28;
constexpr int line_gap = 26;

// Cairo hands over the PNG in pieces, so each call appends to the string behind `out`. The bytes
// are added by length because PNG data contains NULs.
cairo_status_t append_png(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws one line of text with its top-left at (x, y); answers where its ink landed.
DrawnBox draw_text(cairo_t* cr, const std::string& text, int pixels, double x, double y) {
  Owned<PangoLayout> layout(pango_cairo_create_layout(cr));
  Owned<PangoFontDescription> font(pango_font_description_from_string("WenQuanYi Micro Hei"));
  // An absolute size is in device units, scaled by PANGO_SCALE, so the text's size does not depend
  // on a screen resolution setting.
  pango_font_description_set_absolute_size(font.get(), pixels * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  // Ink extents cover the painted glyphs and are relative to the layout's corner, hence the added
  // x and y. With x = 428, an ink.x of 2 and a width of 100 give left 430 and right 530.
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
  return {static_cast<int>(x) + ink.x, static_cast<int>(y) + ink.y, static_cast<int>(x) + ink.x + ink.width,
          static_cast<int>(y) + ink.y + ink.height};
}

}  // namespace

CardImage riven_card_png(const RivenCard& card, int width, int height) {
  Owned<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  Owned<cairo_t> cr(cairo_create(surface.get()));
  // The game behind the card, then the card's face with its violet rim.
  cairo_set_source_rgb(cr.get(), 0.06, 0.06, 0.09);
  cairo_paint(cr.get());
  const double card_left = (width - card_width) / 2.0;
  const double card_top = 40;
  cairo_rectangle(cr.get(), card_left, card_top, card_width, height - 2 * card_top);
  cairo_set_source_rgb(cr.get(), 0.13, 0.08, 0.22);
  // The path is kept for the stroke below; a plain fill would clear it and leave the card without
  // a rim.
  cairo_fill_preserve(cr.get());
  cairo_set_line_width(cr.get(), 4);
  cairo_set_source_rgb(cr.get(), 0.55, 0.35, 0.85);
  cairo_stroke(cr.get());

  CardImage image;
  const double text_left = card_left + 48;
  // At the default height of 720 the title starts at 302.4, the first stat 34 + 52 pixels lower at
  // 388.4, and the following ones 54 apart.
  double y = height * 0.42;
  cairo_set_source_rgb(cr.get(), 0.93, 0.9, 1.0);
  image.drawn.push_back(draw_text(cr.get(), card.title, title_pixels, text_left, y));
  y += title_pixels + 2 * line_gap;
  for (const auto& stat : card.stats) {
    image.drawn.push_back(draw_text(cr.get(), stat, stat_pixels, text_left, y));
    y += stat_pixels + line_gap;
  }
  cairo_surface_flush(surface.get());
  cairo_surface_write_to_png_stream(surface.get(), append_png, &image.png);
  return image;
}

RivenCard sample_riven_card() {
  return {"绝路 Vexi-critatis", {"攻击速度 +45.2%", "暴击伤害 +88.1%", "多重射击 +63.4%", "变焦 -21.7%"}};
}

}  // namespace cv::service::testing
