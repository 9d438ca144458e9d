/*
 * Holds the fixed table of boats, one row each with name, price, handling and hull look, and hands
 * it out by reference. A row's place in the table is the boat's index, so reordering rows changes
 * which boat an index means.
 */
#include "game/scenes/boat_catalogue.h"

namespace trawler {

// Faster boats cost more; big ones are steadier but slower to turn, small ones nimble. The first keeps the
// controller's defaults, so it drives exactly as the boat's force model describes; the others leave `cogY` at
// its default.
const std::array<BoatSpec, kBoatCount>& boatCatalogue() {
  // Built once, on the first call. Handling fields a row leaves out keep the HullSettings
  // defaults, so changing those defaults also changes the first boat. When altering a mass, change
  // the volume with it to keep the 1/3 ratio: 3000 / 9000 for the second boat, 6000 / 18000 for
  // the last. A row too many does not compile, but a missing one does and leaves an entry with an
  // empty name.
  static const std::array<BoatSpec, kBoatCount> boats = {{
      {"小渔船", 0, {},
       {6.0f, 3.0f, 1.4f, 0.35f, {0.85f, 0.30f, 0.20f}, {0.80f, 0.70f, 0.55f}, {0.95f, 0.95f, 0.90f}, 0}},
      {"海鸥号", 0, {.mass = 3000, .motorForce = 11500, .rudderSensivity = 50, .angularDrag = 0.8f,
        .volume = 9000, .size = {3, 3, 6}, .drag = {6, 4, 0.2f}},
       {6.2f, 3.0f, 1.4f, 0.50f, {0.95f, 0.95f, 0.92f}, {0.35f, 0.55f, 0.80f}, {0.20f, 0.35f, 0.70f}, 1}},
      {"渔夫号", 3000, {.mass = 3600, .motorForce = 13500, .rudderSensivity = 48, .angularDrag = 0.8f,
        .volume = 10800, .size = {3.2f, 3, 6.6f}, .drag = {6, 4, 0.2f}},
       {6.6f, 3.2f, 1.5f, 0.45f, {0.20f, 0.45f, 0.30f}, {0.75f, 0.65f, 0.45f}, {0.95f, 0.85f, 0.30f}, 1}},
      {"海浪号", 6000, {.mass = 3300, .motorForce = 15500, .rudderSensivity = 55, .angularDrag = 0.9f,
        .volume = 9900, .size = {3, 3, 6.4f}, .drag = {6, 4, 0.18f}},
       {6.4f, 3.0f, 1.3f, 0.70f, {0.15f, 0.35f, 0.75f}, {0.90f, 0.90f, 0.90f}, {0.95f, 0.40f, 0.15f}, 1}},
      {"金枪鱼号", 10000, {.mass = 4200, .motorForce = 18500, .rudderSensivity = 50, .angularDrag = 0.9f,
        .volume = 12600, .size = {3.4f, 3, 7.2f}, .drag = {6, 4, 0.18f}},
       {7.2f, 3.4f, 1.6f, 0.60f, {0.90f, 0.75f, 0.15f}, {0.30f, 0.30f, 0.32f}, {0.10f, 0.10f, 0.12f}, 1}},
      {"远洋号", 16000, {.mass = 5400, .motorForce = 22000, .rudderSensivity = 46, .angularDrag = 1.0f,
        .volume = 16200, .size = {3.8f, 3, 8.0f}, .drag = {6, 4, 0.16f}},
       {8.0f, 3.8f, 1.8f, 0.55f, {0.55f, 0.12f, 0.15f}, {0.85f, 0.80f, 0.70f}, {0.95f, 0.95f, 0.95f}, 2}},
      {"风暴号", 24000, {.mass = 3900, .motorForce = 26000, .rudderSensivity = 62, .angularDrag = 1.1f,
        .volume = 11700, .size = {3.2f, 3, 7.0f}, .drag = {6, 4, 0.15f}},
       {7.0f, 3.2f, 1.3f, 0.90f, {0.12f, 0.12f, 0.14f}, {0.85f, 0.15f, 0.10f}, {0.90f, 0.90f, 0.90f}, 1}},
      {"海王号", 36000, {.mass = 6000, .motorForce = 30000, .rudderSensivity = 58, .angularDrag = 1.1f,
        .volume = 18000, .size = {4.0f, 3, 8.6f}, .drag = {6, 4, 0.15f}},
       {8.6f, 4.0f, 1.9f, 0.80f, {0.95f, 0.95f, 0.97f}, {0.70f, 0.55f, 0.25f}, {0.85f, 0.65f, 0.10f}, 2}},
  }};
  // The table is static, so callers may keep the reference instead of copying the rows.
  return boats;
}

}  // namespace trawler
