/*
 * Builds a small SVG card as text, choosing its colour and letter by looking two keys up in fixed
 * tables. The keys are only compared and never copied into the markup, which is why the output
 * needs no escaping.
 */
#include "service/builds/mod_picture.hpp"

#include <array>
#include <utility>

namespace cv::service::builds {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array rarity_colours = {Pair{"COMMON", "#b5836a"}, Pair{"UNCOMMON", "#b8bfc4"},
                                       Pair{"RARE", "#d9b45c"},   Pair{"LEGENDARY", "#9cb9bc"},
                                       Pair{"RIVEN", "#b58ae0"},  Pair{"PECULIAR", "#8593d8"}};
constexpr std::array polarity_letters = {Pair{"madurai", "V"}, Pair{"vazarin", "D"}, Pair{"naramon", "-"},
                                         Pair{"zenurik", "C"}, Pair{"unairu", "R"},  Pair{"penjaga", "P"},
                                         Pair{"umbra", "U"}};

// Scans the table from the front for an exact, case-sensitive match: "RARE" gives "#d9b45c", while
// "rare" gives the fallback. The result is a view, so `otherwise` must outlive its use; both
// callers pass literals.
template <std::size_t N>
std::string_view lookup(const std::array<Pair, N>& table, std::string_view key, std::string_view otherwise) {
  for (const auto& [name, value] : table) {
    if (name == key) return value;
  }
  return otherwise;
}

}  // namespace

std::string mod_picture(std::string_view rarity, std::string_view polarity) {
  const std::string colour(lookup(rarity_colours, rarity, "#8a8f98"));
  // An unknown polarity leaves the text element empty, and the card is still drawn.
  const std::string letter(lookup(polarity_letters, polarity, ""));
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 96\" width=\"96\" height=\"96\">"
         "<rect x=\"3\" y=\"3\" width=\"90\" height=\"90\" rx=\"10\" fill=\"#1b1f27\" stroke=\"" +
         colour +
         "\" stroke-width=\"4\"/>"
         "<path d=\"M48 14 L78 48 L48 82 L18 48 Z\" fill=\"none\" stroke=\"" +
         colour + "\" stroke-width=\"3\" opacity=\"0.7\"/>" +
         "<text x=\"48\" y=\"60\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"34\" "
         "font-weight=\"700\" fill=\"" +
         colour + "\">" + letter + "</text></svg>";
}

}  // namespace cv::service::builds
