// When lines written for a person (a terminal, a Windows console) go out:
// in blocks, so that a long listing takes a few writes, and none waits long.
// A line waits at most longest_wait for the lines after it; where one search
// call itself takes longer (a slow network mount), its line waits for it, as
// nothing runs beside the search to write it, and from then on each line
// goes out as soon as it is buffered. The caller reads the clock, so that the
// rule is the same on every system.
#pragma once

#include <cstdint>

// Nanoseconds on a monotonic clock.
using Nanoseconds = std::int64_t;

// Short enough that a person sees no delay (a response within about 100 ms
// looks immediate), long enough that a fast listing fills its blocks.
constexpr Nanoseconds longest_wait = Nanoseconds{50} * 1000000;

enum class Pacing : std::uint8_t { blocks, line_by_line };

struct LinePace {
   Pacing pacing;
   Nanoseconds last_written;  // when the buffered lines last went out
   Nanoseconds search_began;  // when the search call now over began
};

// The pace of a listing whose search starts at `now`.
LinePace start_pace(Nanoseconds now);

// Whether the buffered lines are due to go out now: called once a line is
// buffered, at `now`, just before the next search call.
bool lines_due(LinePace &pace, Nanoseconds now);

// Notes that the buffered lines went out, done at `now`: writing to a
// terminal may wait while it draws, which is no search time.
void lines_written(LinePace &pace, Nanoseconds now);
