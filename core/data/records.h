// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Record layouts of the station's data files, little-endian, packed.

#include <cstdint>

#pragma pack(push, 1)

// One level of a processed-levels file (.EDT / .EDB), 44 bytes.
struct tEdtLevel {
  float Time;       // s since release
  float Spare4;
  float T;          // °C
  float U;          // %
  float H;          // gpm
  float WindDir;    // degrees
  float WindSpeed;  // m/s
  float X;          // m
  float Y;          // m
  float Z;          // m
  uint16_t Spare40;
  uint16_t Flags;   // efTempHum, efWind
};

// Raw telemetry record (.TL?), 22 bytes.
struct tTlmRecord {
  uint16_t Spare0;
  float Time;     // s
  float Period1;  // µs
  float Period2;
  float Period3;
  float Period4;
};

// Raw coordinate record (.CR?), 18 bytes; also the form kept in memory.
struct tCrdRecord {
  uint16_t Spare0;
  float Time;      // s
  float Distance;  // dam
  float Angle1;
  float Angle2;
};

// Coordinate record with a status byte, 21 bytes.
struct tCrdRecordEx {
  tCrdRecord Crd;
  uint8_t Status;  // 0 or 1: used; 2 and above: dropped
  uint16_t Spare19;
};

#pragma pack(pop)

static_assert(sizeof(tEdtLevel) == 44);
static_assert(sizeof(tTlmRecord) == 22);
static_assert(sizeof(tCrdRecord) == 18);
static_assert(sizeof(tCrdRecordEx) == 21);

constexpr uint16_t efTempHum = 4;
constexpr uint16_t efWind = 8;
constexpr int EdtHeaderSize = 32;
