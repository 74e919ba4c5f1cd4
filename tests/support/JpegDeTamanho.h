#pragma once

// A JPEG picture of exactly `bytes` bytes (at least about 700): a small green picture with a comment
// segment filling the rest, as a product's photo of that size.

#include <QByteArray>

QByteArray jpegDe(int bytes);
