#pragma once

namespace velta::datapacket {

// The Portuguese (Brazil) locale a packet carries when none was read.
inline constexpr int kDefaultLcid = 1046;

// Row-state bits of the ROW elements of a packet with a change log.
inline constexpr int kOriginal = 1;
inline constexpr int kDeleted = 2;
inline constexpr int kNew = 4;
inline constexpr int kModified = 8;

} // namespace velta::datapacket
