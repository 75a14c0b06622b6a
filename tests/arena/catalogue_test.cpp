#include "arena/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using enum arena::BotSide;

// What the composer relies on in a fragment: a keyword of lower-case
// letters, digits, '-' and '_', then one blank, except in a table's last row,
// which ends the value and has none.
template <typename Row, std::size_t N>
void CheckFragments(std::span<const Row, N> rows) {
  std::set<std::string_view> keywords;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(std::string(rows[i].control));
    std::string_view keyword = rows[i].fragment;
    const bool last = i + 1 == rows.size();
    ASSERT_FALSE(keyword.empty());
    EXPECT_EQ(keyword.back() == ' ', !last);
    if (!last) {
      keyword.remove_suffix(1);
    }
    ASSERT_FALSE(keyword.empty());
    for (const char c : keyword) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
      EXPECT_TRUE(allowed) << "'" << c << "' in \"" << rows[i].fragment << "\"";
    }
    EXPECT_TRUE(keywords.insert(keyword).second) << "keyword twice: " << keyword;
  }
}

// The check boxes are numbered on from the first table to the second, and
// every box has a caption of its own and, when it shows a hint, some text.
template <typename Row, std::size_t N>
void CheckControls(std::span<const Row, N> rows, int firstNumber,
                   std::set<std::string_view>& captions) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].control, "CheckBox" + std::to_string(firstNumber + int(i)));
    EXPECT_FALSE(rows[i].caption.empty()) << rows[i].control;
    EXPECT_TRUE(captions.insert(rows[i].caption).second) << "caption twice: " << rows[i].caption;
    if (rows[i].hint) {
      EXPECT_FALSE(rows[i].hint->empty()) << rows[i].control;
    }
  }
}

TEST(Catalogue, FragmentsAreKeywordsWithOneBlankExceptInTheLastRow) {
  CheckFragments(arena::GameTypes());
  CheckFragments(arena::Bots());
}

TEST(Catalogue, CheckBoxesFollowTableOrderWithCaptionsOfTheirOwn) {
  std::set<std::string_view> captions;
  CheckControls(arena::GameTypes(), 1, captions);
  CheckControls(arena::Bots(), 1 + int(arena::kGameTypeCount), captions);
}

TEST(Catalogue, TheDarkSideComesFirstAndEachSideIsOneBand) {
  const auto bots = arena::Bots();
  const std::vector<std::size_t> dark = arena::BotsOfSide(DarkSide);
  const std::vector<std::size_t> light = arena::BotsOfSide(LightSide);
  ASSERT_FALSE(dark.empty());
  ASSERT_FALSE(light.empty());
  EXPECT_EQ(dark.size() + light.size(), bots.size());
  // Each side's rows follow one another, dark before light.
  for (std::size_t i = 0; i < bots.size(); ++i) {
    const bool isDark = i < dark.size();
    EXPECT_EQ(bots[i].side, isDark ? DarkSide : LightSide) << bots[i].control;
    EXPECT_EQ(isDark ? dark[i] : light[i - dark.size()], i);
  }
}

TEST(Catalogue, TheFirstAndLastKeywordsAreTheGamesOwn) {
  EXPECT_EQ(arena::GameTypes().front().fragment, "ffa ");
  EXPECT_EQ(arena::GameTypes().back().fragment, "cty");
  EXPECT_EQ(arena::Bots().front().fragment, "desann ");
  EXPECT_EQ(arena::Bots().back().fragment, "ugnaught");
}

}  // namespace
