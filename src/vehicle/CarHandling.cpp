/*
 * Builds the handling values for four cars and the bus in code. Each vehicle starts from the
 * struct's defaults and overrides only what differs, so changing a default also changes the
 * vehicles here that leave that field alone. Names, model paths, colours and lamps are not set and
 * keep their defaults.
 */
#include "vehicle/CarHandling.h"

#include <algorithm>

namespace ks {

CarHandling CarHandling::forNumber(int number) {
  CarHandling s;
  // Numbers out of range take the nearest car: 0 gives 1, and 5 gives 4, so the bus comes only
  // from bus().
  s.number = std::clamp(number, 1, 4);
  switch (s.number) {
    // The defaults are this car, so nothing is overridden.
    case 1:  // small hatchback: light, nimble, modest power
      break;
    case 2:  // saloon
      s.bodySize = {1.85f, 0.74f, 4.6f};
      s.cabinSize = {1.64f, 0.54f, 2.4f};
      s.mass = 1300;
      s.wheelBase = 2.72f;
      s.track = 1.56f;
      s.wheelRadius = 0.33f;
      s.drive = DriveWheels::Rear;
      s.powerKw = 95;
      // CarModel pulls with this force until power limits it, here from 95000 / 6200 = 15.3 m/s,
      // about 55 km/h.
      s.maxDriveForce = 6200;
      s.topSpeedKmh = 120;
      s.brakeForce = 10500;
      s.grip = 2.5f;
      s.maxSteerDeg = 35;
      break;
    case 3:  // sports car: low, powerful, grippy, quick steering
      s.bodySize = {1.9f, 0.66f, 4.8f};
      s.bodyBottom = 0.22f;
      s.cabinSize = {1.66f, 0.48f, 2.2f};
      s.cabinOffsetZ = -0.35f;
      s.mass = 1420;
      s.centerOfMassHeight = 0.38f;
      s.wheelBase = 2.8f;
      s.track = 1.62f;
      s.wheelRadius = 0.34f;
      s.drive = DriveWheels::Rear;
      s.powerKw = 140;
      s.maxDriveForce = 7800;
      s.topSpeedKmh = 135;
      s.brakeForce = 13000;
      s.grip = 2.8f;
      s.maxSteerDeg = 34;
      s.steerRateDeg = 200;
      break;
    default:  // 4: large off-roader: heavy, high, all-wheel drive, wide turning circle
      s.bodySize = {2.0f, 0.9f, 5.0f};
      s.bodyBottom = 0.38f;
      s.cabinSize = {1.84f, 0.62f, 2.8f};
      s.cabinOffsetZ = -0.3f;
      s.mass = 1850;
      s.centerOfMassHeight = 0.55f;
      s.wheelRadius = 0.38f;
      s.wheelWidth = 0.26f;
      s.wheelBase = 2.95f;
      s.track = 1.68f;
      s.suspensionRest = 0.26f;
      s.drive = DriveWheels::All;
      s.powerKw = 150;
      s.maxDriveForce = 9000;
      s.topSpeedKmh = 125;
      s.brakeForce = 15000;
      s.handbrakeForce = 8000;
      s.dragCoefficient = 0.55f;
      s.grip = 2.3f;
      s.maxSteerDeg = 33;
      break;
  }
  return s;
}

CarHandling CarHandling::bus() {
  CarHandling s;
  s.number = 5;
  s.bodySize = {2.5f, 2.4f, 11.0f};
  s.bodyBottom = 0.35f;
  // With no cabin height CarModel makes the chassis a single box, and height() is 0.35 + 2.4 =
  // 2.75 m.
  s.cabinSize = {0, 0, 0};
  s.mass = 11000;
  s.centerOfMassHeight = 0.9f;
  s.wheelRadius = 0.5f;
  s.wheelWidth = 0.3f;
  s.wheelBase = 6.2f;
  s.track = 2.05f;
  s.suspensionRest = 0.3f;
  s.drive = DriveWheels::Rear;
  s.powerKw = 220;
  s.maxDriveForce = 60000;
  s.topSpeedKmh = 70;
  s.reverseTopSpeedKmh = 12;
  s.brakeForce = 90000;
  s.handbrakeForce = 50000;
  s.coastForce = 2500;
  s.dragCoefficient = 2.5f;
  s.grip = 2.2f;
  s.handbrakeGrip = 1.4f;
  s.maxSteerDeg = 40;
  // Steering narrows linearly up to steerFadeKmh: at 30 km/h the limit is halfway between 40 and
  // 14, or 27 degrees.
  s.highSpeedSteerDeg = 14;
  s.steerFadeKmh = 60;
  s.steerRateDeg = 110;
  return s;
}

}  // namespace ks
