/*
 * Paces buffered lines: written in blocks until one search call outlasts longest_wait, then line
 * by line for the rest of the listing.
 */
#include "line_pace.h"

LinePace start_pace(Nanoseconds now)
{
   return {Pacing::blocks, now, now};
}

bool lines_due(LinePace &pace, Nanoseconds now)
{
   // A gap over 50 ms since the last search call began marks that call slow; nothing switches
   // pacing back to blocks.
   if (now - pace.search_began > longest_wait)
      pace.pacing = Pacing::line_by_line;
   pace.search_began = now;
   return pace.pacing == Pacing::line_by_line || now - pace.last_written > longest_wait;
}

void lines_written(LinePace &pace, Nanoseconds now)
{
   pace.last_written = pace.search_began = now;
}
