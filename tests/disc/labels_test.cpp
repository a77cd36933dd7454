// Placing the names of features on the disc picture: never two over each other, never over
// what is already written, at the limb outside the disc, at the terminator over the night.

#include "disc/labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Deg = std::numbers::pi / 180;

// The disc half lit: the Sun over the Moon's east limb, the right half of the picture by day.
disc::Picture HalfLit() {
  disc::Picture p(400, 400);
  disc::View v;
  v.SubsolarL = 90 * Deg;
  disc::DrawSurface(p, {8, 4, std::vector<std::uint8_t>(32, 128)}, v, disc::Shading::Flat);
  return p;
}

// Requests crowded together: features every 4 degrees round the limb, each with a wide name.
std::vector<disc::LabelRequest> AroundTheLimb(const disc::DiscPlace& place) {
  std::vector<disc::LabelRequest> r;
  for (int a = 0; a < 360; a += 4) {
    const double dx = std::cos(a * Deg), dy = std::sin(a * Deg);
    r.push_back({place.CentreX + 0.98 * place.Radius * dx, place.CentreY + 0.98 * place.Radius * dy,
                 dx, dy, 40 + a % 30, 9});
  }
  return r;
}

void ExpectApart(const std::vector<disc::Box>& boxes) {
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[i].Right > boxes[i].Left && boxes[j].Right > boxes[j].Left) {
        EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << i << " " << j;
      }
}

TEST(DiscLabels, LimbLabelsStandOutsideTheDiscAndApart) {
  disc::Picture p = HalfLit();
  const disc::DiscPlace place = disc::PlaceOf(400, 400);
  // The caption's corner is taken already.
  std::vector<disc::Box> taken = {{0, 0, 150, 12}};
  const auto requests = AroundTheLimb(place);
  const std::vector<disc::Box> boxes =
      disc::PlaceLabels(p, requests, disc::LabelSide::Limb, 100, taken);
  ASSERT_EQ(boxes.size(), requests.size());
  int placed = 0;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    const disc::Box& b = boxes[k];
    if (b.Right == b.Left) continue;
    ++placed;
    EXPECT_EQ(b.Right - b.Left, requests[k].Width);
    EXPECT_GE(b.Left, 0);
    EXPECT_LE(b.Right, 400);
    EXPECT_FALSE(b.Overlaps({0, 0, 150, 12})) << k;
    // Every corner of the box is outside the disc, and so is its nearest point.
    for (const int x : {b.Left, b.Right})
      for (const int y : {b.Top, b.Bottom})
        EXPECT_GT(std::hypot(x - place.CentreX, y - place.CentreY), place.Radius) << k;
  }
  // The crowd is thinned, but many find room.
  EXPECT_GT(placed, 8);
  EXPECT_LT(placed, static_cast<int>(requests.size()));
  ExpectApart(boxes);
  EXPECT_EQ(taken.size(), 1u + placed);
}

TEST(DiscLabels, TerminatorLabelsStandOverTheNight) {
  disc::Picture p = HalfLit();
  const disc::Picture unlabelled = p;
  const disc::DiscPlace place = disc::PlaceOf(400, 400);
  // Features along the terminator (the picture's middle column), the night to the left.
  std::vector<disc::LabelRequest> requests;
  for (int y = 30; y < 370; y += 6) requests.push_back({200.5, y + 0.5, -1, 0, 50, 9});
  std::vector<disc::Box> taken;
  const auto boxes = disc::PlaceLabels(p, requests, disc::LabelSide::Terminator, 8, taken);
  int placed = 0;
  for (const disc::Box& b : boxes) {
    if (b.Right == b.Left) continue;
    ++placed;
    EXPECT_LT(b.Right, 200);
    for (int y = b.Top; y < b.Bottom; ++y)
      for (int x = b.Left; x < b.Right; ++x) EXPECT_FALSE(disc::IsLit(unlabelled.At(x, y)));
  }
  EXPECT_EQ(placed, 8);  // at most `most`, and room for all of them
  ExpectApart(boxes);
  // The strokes from the features to their labels are drawn.
  int strokes = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) strokes += p.At(x, y) == disc::LabelIndex;
  // From two pixels off the feature to the gap of radius / 25 pixels.
  EXPECT_GE(strokes, 8 * static_cast<int>(place.Radius / 25 - 2));
}

TEST(DiscLabels, NoRoomNoLabel) {
  disc::Picture p = HalfLit();
  const disc::DiscPlace place = disc::PlaceOf(400, 400);
  std::vector<disc::Box> taken;
  const std::vector<disc::LabelRequest> requests = {
      // Off the picture: the label of the top limb would stand above the top edge.
      {place.CentreX, place.CentreY - place.Radius, 0, -1, 60, 40},
      // On the day side: the night is to the left, the label asked to go right.
      {200.5, 200.5, 1, 0, 50, 9},
      // Not a number.
      {std::nan(""), 200, 1, 0, 10, 9},
  };
  for (const disc::LabelSide side : {disc::LabelSide::Limb, disc::LabelSide::Terminator}) {
    const auto boxes = disc::PlaceLabels(p, {requests[0]}, side, 10, taken);
    EXPECT_EQ(boxes[0].Right, boxes[0].Left);
  }
  const auto boxes =
      disc::PlaceLabels(p, {requests[1], requests[2]}, disc::LabelSide::Terminator, 10, taken);
  EXPECT_EQ(boxes[0].Right, boxes[0].Left);
  EXPECT_EQ(boxes[1].Right, boxes[1].Left);
  EXPECT_TRUE(taken.empty());
}

}  // namespace
