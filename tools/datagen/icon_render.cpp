/*
 * Loads a JSON icon collection as standalone SVG documents and turns a named icon into a shaded
 * palette picture. RenderIcon calls IconMask, which thresholds the values from Coverage, where
 * librsvg and cairo do the drawing. Only the alpha of that drawing is kept, so colours inside an
 * icon have no effect and the final ones come from IconStyle. The margin passed down the chain
 * keeps room for the outline and shadow, which are added last.
 */
#include "icon_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace datagen {

IconSet IconSet::Load(const std::string& jsonPath) {
  std::ifstream in(jsonPath, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the icon set " + jsonPath);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    throw std::runtime_error("the icon set " + jsonPath + " is not valid JSON: " + e.what());
  }
  IconSet set;
  const int defW = j.value("width", 512), defH = j.value("height", 512);
  auto wrap = [&](const nlohmann::json& icon) {
    // An icon's own size wins over the size given for the whole set, and 512 applies when neither
    // is present.
    const int w = icon.value("width", defW), h = icon.value("height", defH);
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" color=\"#000\" viewBox=\"0 0 " << w << ' '
        << h << "\" width=\"" << w << "\" height=\"" << h << "\">"
        << icon.at("body").get<std::string>() << "</svg>";
    return svg.str();
  };
  if (!j.contains("icons") || !j["icons"].is_object())
    throw std::runtime_error("the icon set " + jsonPath + " holds no icons");
  for (auto& [name, icon] : j["icons"].items())
    if (icon.contains("body")) set.bodies_[name] = wrap(icon);
  if (j.contains("aliases"))
    for (auto& [name, alias] : j["aliases"].items()) {
      // An alias gets a copy of its parent's document. A name that is already loaded keeps its
      // own, and an alias whose parent is not found is left out, so Svg throws for it later.
      auto parent = set.bodies_.find(alias.value("parent", std::string()));
      if (parent != set.bodies_.end() && !set.bodies_.count(name))
        set.bodies_[name] = parent->second;
    }
  return set;
}

bool IconSet::Has(std::string_view name) const { return bodies_.find(name) != bodies_.end(); }

std::string IconSet::Svg(std::string_view name) const {
  auto it = bodies_.find(name);
  if (it == bodies_.end()) throw std::runtime_error("the icon set has no icon '" + std::string(name) + "'");
  return it->second;
}

std::vector<float> IconSet::Coverage(std::string_view name, int w, int h, Fit fit,
                                     int margin) const {
  const std::string svg = Svg(name);
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (!handle) {
    std::string msg = err ? err->message : "unknown error";
    if (err) g_error_free(err);
    throw std::runtime_error("icon '" + std::string(name) + "' cannot be read: " + msg);
  }
  std::unique_ptr<RsvgHandle, void (*)(gpointer)> owner(handle, g_object_unref);
  RsvgRectangle ink{}, logical{};
  // A null element id asks for the whole document; ink is the box of what is really drawn, which
  // may be smaller than the view box.
  if (!rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, &err)) {
    if (err) g_error_free(err);
    throw std::runtime_error("icon '" + std::string(name) + "' has no geometry");
  }
  gdouble docW = 512, docH = 512;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &docW, &docH)) docW = docH = 512;

  const double boxW = std::max(1, w - 2 * margin), boxH = std::max(1, h - 2 * margin);
  // The smaller ratio keeps the aspect: ink of 400 x 200 in a 30 x 30 box gives 0.075, so it
  // covers 30 x 15. The floor of 1.0 avoids dividing by zero when there is no ink.
  const double s = std::min(boxW / std::max(ink.width, 1.0), boxH / std::max(ink.height, 1.0));
  // The viewport places the document's origin, not its ink, so the scaled ink offset is
  // subtracted. With margin 1, that scale and ink.x = 56, ox is 1 + 0 - 4.2 = -3.2.
  const double ox = margin + (boxW - ink.width * s) / 2 - ink.x * s;
  const double oy = (fit == Fit::Bottom ? margin + boxH - ink.height * s
                                        : margin + (boxH - ink.height * s) / 2) -
                    ink.y * s;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{ox, oy, docW * s, docH * s};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly from memory.
  cairo_surface_flush(surface);
  std::vector<float> out(static_cast<size_t>(w) * h, 0.f);
  if (ok) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t px;
        // ARGB32 pixels are native-endian words with alpha in the top byte, so copying into a
        // uint32_t and shifting works in either byte order. Rows are stepped by stride, which can
        // exceed 4 * w.
        std::memcpy(&px, data + y * stride + 4 * x, 4);
        out[static_cast<size_t>(y) * w + x] = static_cast<float>(px >> 24) / 255.f;
      }
  } else if (err) {
    g_error_free(err);
  }
  // A failed rendering throws only after this, so the surface is freed on both paths.
  cairo_surface_destroy(surface);
  if (!ok) throw std::runtime_error("icon '" + std::string(name) + "' cannot be rendered");
  return out;
}

Image IconMask(const IconSet& icons, std::string_view name, int w, int h, Fit fit, int margin) {
  const std::vector<float> a = icons.Coverage(name, w, h, fit, margin);
  Image mask(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a[static_cast<size_t>(y) * w + x] >= 0.45f) mask.Set(x, y, 1);
  // Close pinholes: a clear pixel with ink on both sides of it in a line becomes ink.
  Image closed = mask;
  // A pixel is filled only when its left, right, upper and lower neighbours all have ink. The
  // tests read mask while the writes go to closed, so one filled pixel cannot cause the next to
  // fill.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!mask.Get(x, y) && ((mask.Get(x - 1, y) && mask.Get(x + 1, y)) &&
                              (mask.Get(x, y - 1) && mask.Get(x, y + 1))))
        closed.Set(x, y, 1);
  return closed;
}

Image RenderIcon(const IconSet& icons, std::string_view name, int w, int h, const IconStyle& st,
                 Fit fit) {
  // The default style gives 1 + 1 = 2, leaving 28 x 28 for the ink of a 32 x 32 icon.
  const int margin = std::max(st.margin, 0) + (st.shadow ? 1 : 0);
  Image mask = IconMask(icons, name, w, h, fit, margin);
  if (st.shadow && fit == Fit::Bottom) {
    // Leave the bottom row for the shadow: lift the picture by one pixel.
    Image lifted(w, h);
    // The top row that is cut off belongs to the margin, which is at least 1 when there is a
    // shadow.
    lifted.Blit(mask.Crop(0, 1, w, h - 1), 0, 0);
    mask = lifted;
  }
  Image out(w, h);
  // Light comes from the top-left: an ink pixel whose up-left neighbour is clear is lit, one whose
  // down-right neighbour is clear is in shade.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!mask.Get(x, y)) continue;
      const bool litEdge = !mask.Get(x - 1, y) || !mask.Get(x, y - 1);
      const bool darkEdge = !mask.Get(x + 1, y) || !mask.Get(x, y + 1);
      // A gentle gradient across the picture keeps large areas from looking flat.
      const double g = (double(x) / w + double(y) / h) / 2;
      // The shift runs from -2 at the top-left to +1 at the bottom-right, so mid = 6 uses
      // positions 4 to 7. The ramp needs valid entries over that span around mid.
      int pos = st.mid + static_cast<int>(std::lround((g - 0.5) * 3));
      // A pixel that is both kinds of edge, as in a one-pixel line, keeps the gradient shade.
      if (litEdge && !darkEdge) pos = st.light;
      if (darkEdge && !litEdge) pos = st.dark;
      out.Set(x, y, st.ramp[pos]);
    }
  // The outline goes first, so Shadow works on the picture with its outline already drawn.
  out.Outline(st.outline);
  if (st.shadow) out.Shadow(1, 1, st.shadowColour);
  return out;
}

}  // namespace datagen
