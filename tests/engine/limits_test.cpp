#include "engine/limits.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/machine.h"
#include "engine/pictures.h"

namespace quelbex::testing {
namespace {

TEST(CheckSize, IntegerDigitsAndTheirSeparatorsFitTheDisplayPicture) {
  const int most[] = {13, 11, 11, 10, 9, 8, 8, 7, 6, 5, 5, 4, 3};
  for (int d = 0; d <= 12; ++d) {
    SCOPED_TRACE(d);
    // The integer positions of the display picture: everything before the point or the sign.
    const std::string_view picture = display_picture(d);
    const int positions = static_cast<int>(d == 0 ? picture.size() - 1 : picture.find('.'));
    int fits = 0;
    while ((fits + 1) + (fits + 1) / 3 <= positions) ++fits;
    EXPECT_EQ(most[d], fits);

    Machine m;
    check_size(m, most[d], d);
    EXPECT_EQ(m.size_exceeded, 0);
    check_size(m, most[d] + 1, d);
    EXPECT_EQ(m.size_exceeded, 1);
    check_size(m, 0, d);
    EXPECT_EQ(m.size_exceeded, 0);
  }
  // Decimals outside 0-12 are never too large.
  Machine m;
  for (int d : {-1, 13, 100}) {
    m.size_exceeded = 1;
    check_size(m, 1000, d);
    EXPECT_EQ(m.size_exceeded, 0);
  }
}

}  // namespace
}  // namespace quelbex::testing
