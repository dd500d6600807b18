#pragma once
// Compares a rendered image with a reference PNG under tests/data/, allowing a small
// per-pixel difference (antialiasing differs between machines). With the environment
// variable VORNIX_UPDATE_REFERENCES=1 the reference is written instead.

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

::testing::AssertionResult MatchesReference(const QImage& image, const QString& name,
                                            int tolerance = 24, double maxBadFraction = 0.002);
