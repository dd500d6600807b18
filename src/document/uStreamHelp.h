#pragma once
// The plain encoding without tags, for records embedded between tagged values and for undo
// snapshots: little-endian bytes, strings and blocks with a 4-byte signed length.
// Reads raise EReadError when the bytes are not there or a length is damaged.

#include <QString>
#include <cstdint>

#include "platform/MemoryStream.h"

void StreamWriteByte(TMemoryStream& s, std::uint8_t value);
void StreamWriteInt(TMemoryStream& s, std::int32_t value);
void StreamWriteSingle(TMemoryStream& s, float value);
void StreamWriteDouble(TMemoryStream& s, double value);
void StreamWriteString(TMemoryStream& s, const QString& value);
// Writes the block's size and its whole content; the block's position ends at its end.
void StreamWriteBlock(TMemoryStream& s, TMemoryStream& block);

std::uint8_t StreamReadByte(TMemoryStream& s);
std::int32_t StreamReadInt(TMemoryStream& s);
float StreamReadSingle(TMemoryStream& s);
double StreamReadDouble(TMemoryStream& s);
// A length of zero or less gives the empty string and nothing more is read.
QString StreamReadString(TMemoryStream& s);
// Replaces the block's content with the stored bytes; its position is left at 0.
void StreamReadBlock(TMemoryStream& s, TMemoryStream& block);
