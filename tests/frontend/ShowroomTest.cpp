// The showroom of the main menu: browsing, the view of each car, purchases and their messages.
#include "FrontendFixture.h"
#include "vehicle/VehicleCatalog.h"

namespace ks::test {
namespace {

// Drives the menu as a player would and reads the outcome from the active entities of the card, so
// the tests can compare what is on screen with MainMenu::carNumber and the stored keys.
class Showroom : public MainMenuTest {
 protected:
  static constexpr const char* kCard = "/MainMenu/ShowroomPanel/Card";
  // The privacy key has to be stored before the scene is entered. The closing clicks() drops what
  // has been counted so far, so the next call counts just the test's own clicks.
  void openShowroom() {
    prefs().setInt("privacy", 1);
    enter("MainMenu");
    frames(1);
    command("play");
    clicks();
  }
  std::string card(const std::string& child) { return std::string(kCard) + "/" + child; }
  std::string price() { return text(card("Price")); }
  Color priceColor() { return at(card("Price")).get<Text>()->color; }
  /// Which of the four car models is shown: 1..4, 0 for none, -1 for several.
  int carShown() {
    // Goes from 0 to the car's number on the first hit and to -1 on a second, where it stays: with
    // cars 2 and 3 active it runs 0, 2, -1.
    int shownCar = 0;
    for (int n = 1; n <= 4; ++n)
      if (active("/Showroom/Turntable/Car" + std::to_string(n))) shownCar = shownCar ? -1 : n;
    return shownCar;
  }
  // Same folding as carShown(), but over five panels for four cars, so a stray fifth one shows up
  // as 5 or -1.
  int statsShown() {
    int s = 0;
    for (int n = 1; n <= 5; ++n)
      if (active(card("Stats" + std::to_string(n)))) s = s ? -1 : n;
    return s;
  }
};

TEST_F(Showroom, PlayShowsCarOneForFree) {
  openShowroom();
  EXPECT_EQ(carShown(), 1);
  EXPECT_EQ(statsShown(), 1);
  EXPECT_EQ(price(), "FREE");
  Color c = priceColor();
  EXPECT_EQ((std::vector<float>{c.r, c.g, c.b, c.a}), (std::vector<float>{1, 0, 0, 1}));
  // Car 1 has no left arrow, although CarNumberDecrease() called directly does wrap from 1 to 4.
  EXPECT_FALSE(active("/MainMenu/ShowroomPanel/Left"));
  EXPECT_TRUE(active("/MainMenu/ShowroomPanel/Right"));
  EXPECT_TRUE(active(card("Select")));
  EXPECT_EQ(prefs().getInt("CarNum"), 1);
}

TEST_F(Showroom, EachCarsViewNotOwnedAndOwned) {
  struct View {
    int car;
    const char* label;
    Color color;
    bool left, right;
    // Cars 3 and 4 share Buy2; Buy3 and Buy4 must stay hidden in every row.
    const char* buy;
  } views[] = {{2, "1500", {0, 1, 0, 1}, true, true, "Buy1"},
               {3, "3000", {1, 235.0f / 255, 4.0f / 255, 1}, true, true, "Buy2"},
               {4, "4000", {0, 0, 1, 1}, true, false, "Buy2"}};
  for (bool owned : {false, true}) {
    for (auto& v : views) {
      SCOPED_TRACE(std::to_string(v.car) + (owned ? " owned" : " not owned"));
      // The ownership key is numbered one below the car: car 2 is owned through "car1".
      prefs().setInt("car" + std::to_string(v.car - 1), owned ? 1 : 0);
      openShowroom();
      // The number is set directly, past the arrows; SelectCar() then draws that car's view and
      // stores CarNum.
      MainMenu::carNumber = v.car;
      menu().SelectCar();
      EXPECT_EQ(carShown(), v.car);
      EXPECT_EQ(statsShown(), v.car);
      EXPECT_EQ(price(), owned ? "OWNED" : v.label);
      Color c = priceColor();
      // Green and blue are enough to tell the rows apart: (1, 0), (0.92, 0.016) and (0, 1). The
      // colour is the same whether the label is a price or OWNED.
      EXPECT_FLOAT_EQ(c.g, v.color.g);
      EXPECT_FLOAT_EQ(c.b, v.color.b);
      EXPECT_EQ(active("/MainMenu/ShowroomPanel/Left"), v.left);
      EXPECT_EQ(active("/MainMenu/ShowroomPanel/Right"), v.right);
      EXPECT_EQ(active(card(v.buy)), !owned);
      EXPECT_EQ(active(card("Select")), owned);
      EXPECT_FALSE(active(card("Buy3")));
      EXPECT_FALSE(active(card("Buy4")));
      EXPECT_EQ(prefs().getInt("CarNum"), v.car);
    }
  }
}

TEST_F(Showroom, ArrowsWrapAndClick) {
  openShowroom();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    menu().CarNumberIncrease();
    seen.push_back(MainMenu::carNumber);
  }
  // Four steps up from car 1 pass the end and come back to 1; the step down that follows wraps the
  // other way, to 4.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(clicks(), 4);
  menu().CarNumberDecrease();
  EXPECT_EQ(MainMenu::carNumber, 4);
  EXPECT_EQ(carShown(), 4);
  EXPECT_EQ(prefs().getInt("CarNum"), 4);
}

TEST_F(Showroom, OutOfRangeCarNumbers) {
  openShowroom();
  MainMenu::carNumber = 0;
  // From 0 the right arrow leaves both number and view alone, while the left arrow treats 0 like 1
  // and wraps to 4.
  menu().CarNumberIncrease();
  EXPECT_EQ(MainMenu::carNumber, 0);
  EXPECT_EQ(carShown(), 1);  // the view is unchanged
  menu().CarNumberDecrease();
  EXPECT_EQ(MainMenu::carNumber, 4);
  EXPECT_EQ(carShown(), 4);
  MainMenu::carNumber = 9;
  // CarNum gets a known valid value, so the check after SelectCar() shows that 9 is neither stored
  // nor drawn.
  prefs().setInt("CarNum", 4);
  menu().SelectCar();
  EXPECT_EQ(prefs().getInt("CarNum"), 4);
  EXPECT_EQ(carShown(), 4);
}

TEST_F(Showroom, BuyingAtTheExactPriceAndOneCoinShort) {
  // Each price is tried exactly and one coin below. The last field is the balance expected
  // afterwards: 100000 - 4000 = 96000 after a purchase, the unchanged coins after a refusal.
  struct Case {
    int car, coins;
    bool bought;
    int left;
  } cases[] = {{2, 1500, true, 0},      {2, 1499, false, 1499}, {3, 3000, true, 0},
               {3, 2999, false, 2999},  {4, 4000, true, 0},     {4, 3999, false, 3999},
               {4, 100000, true, 96000}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.car) + " with " + std::to_string(c.coins));
    // Stored keys outlive a pass of the loop: without this, the row with 2999 coins would meet car
    // 3 already bought by the row before it.
    for (const char* k : {"car1", "car2", "car3"}) prefs().setInt(k, 0);
    prefs().setInt("coins", c.coins);
    openShowroom();
    MainMenu::carNumber = c.car;
    menu().SelectCar();
    // Drops earlier clicks so that the 1 below belongs to BuyMethod() alone; it clicks whether or
    // not the purchase goes through.
    clicks();
    menu().BuyMethod();
    EXPECT_EQ(clicks(), 1);
    std::string key = "car" + std::to_string(c.car - 1);
    EXPECT_EQ(prefs().getInt("coins"), c.left);
    EXPECT_EQ(prefs().getInt(key), c.bought ? 1 : 0);
    EXPECT_EQ(price(), c.bought ? "OWNED"
                                : std::to_string(c.car == 2   ? 1500
                                                 : c.car == 3 ? 3000
                                                              : 4000));
    EXPECT_EQ(active(card("Select")), c.bought);
    EXPECT_EQ(active(card(c.car == 2 ? "Buy1" : "Buy2")), !c.bought);
    EXPECT_EQ(active("/MainMenu/ShowroomPanel/Success"), c.bought);
    EXPECT_EQ(active("/MainMenu/ShowroomPanel/NotEnough"), !c.bought);
    // Whichever message came up must be gone after 2.05 game seconds.
    gameSeconds(2.05);
    EXPECT_FALSE(active("/MainMenu/ShowroomPanel/Success"));
    EXPECT_FALSE(active("/MainMenu/ShowroomPanel/NotEnough"));
  }
}

TEST_F(Showroom, BuyingCarOneDoesNothing) {
  // Enough for any car in the showroom, so a lack of coins cannot be why nothing happens.
  prefs().setInt("coins", 5000);
  openShowroom();
  menu().BuyMethod();
  EXPECT_EQ(prefs().getInt("coins"), 5000);
  EXPECT_FALSE(active("/MainMenu/ShowroomPanel/Success"));
  EXPECT_FALSE(active("/MainMenu/ShowroomPanel/NotEnough"));
}

TEST_F(Showroom, AnEarlierMessageEndsALaterOneEarly) {
  openShowroom();
  MainMenu::carNumber = 2;
  menu().SelectCar();
  menu().BuyMethod();
  // The second message starts at 1.5 s and is checked again at 2.1 s, when it is just 0.6 s old
  // but the first one's two seconds are over.
  gameSeconds(1.5);
  menu().BuyMethod();
  EXPECT_TRUE(active("/MainMenu/ShowroomPanel/NotEnough"));
  gameSeconds(0.6);  // the first sequence hides it
  EXPECT_FALSE(active("/MainMenu/ShowroomPanel/NotEnough"));
}

TEST_F(Showroom, SelectButtonDrawsOverAStaleBuyButton) {
  // Car 1's view does not touch the buy buttons: the select button must cover one left showing.
  openShowroom();
  menu().CarNumberIncrease();  // car 2, not owned: its buy button shows
  menu().CarNumberDecrease();  // car 1
  Entity& c = at(kCard);
  // A higher child index is taken as drawn later, on top. If Select were missing its index would
  // stay 0 and the comparison would fail.
  size_t buy = 0, select = 0;
  for (size_t i = 0; i < c.childCount(); ++i) {
    if (c.child(i).name() == "Buy1") buy = i;
    if (c.child(i).name() == "Select") select = i;
  }
  EXPECT_GT(select, buy);
  EXPECT_TRUE(active(card("Select")));
}

TEST_F(Showroom, SelectAndBackHideEveryCar) {
  for (const char* cmd : {"select", "backfromcar"}) {
    SCOPED_TRACE(cmd);
    openShowroom();
    // Moves off car 1, so the command has to hide the car now shown and not just the first.
    menu().CarNumberIncrease();
    command(cmd);
    EXPECT_EQ(carShown(), 0);
  }
}

TEST_F(Showroom, BackFromALevelPanelStoresCarOne) {
  openShowroom();
  // Leaves carNumber at 2, so the 1 expected at the end can only come from a reset on the way
  // back.
  menu().CarNumberIncrease();
  command("select");
  command("mode1");
  command("backfromlevel");
  EXPECT_EQ(prefs().getInt("CarNum"), 1);
  EXPECT_EQ(MainMenu::carNumber, 1);
}

TEST_F(Showroom, EachCarShowsTheModelOfItsDescription) {
  enter("MainMenu");
  VehicleCatalog cat = VehicleCatalog::load(KERBSIDE_ASSET_DIR);
  std::vector<std::string> models;
  for (int n = 1; n <= 4; ++n) {
    Entity& car = at("/Showroom/Turntable/Car" + std::to_string(n));
    // One child per node of the car's body model: its wheels and lamps among them.
    auto* body = car.findChild("Body")->get<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    // A mesh is named after the model in the car's description, followed by "#" and the node.
    EXPECT_EQ(body->mesh, cat.car(n).model + "#Body");
    for (const char* part :
         {"Windows", "WheelFL", "WheelRR", "HeadLightL", "BrakeLightR", "ReverseLightL"})
      EXPECT_NE(car.findChild(part), nullptr) << n << " " << part;
    models.push_back(cat.car(n).model);
  }
  // Compares the six pairs once each; the + 1 in the message turns an index into a car number.
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b)
      EXPECT_NE(models[size_t(a)], models[size_t(b)]) << a + 1 << " vs " << b + 1;
}

}  // namespace
}  // namespace ks::test
