// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt draws large areas and converts large pictures on the threads of its
// global pool, and waits for each part. A thread the pool cannot make (a
// process or thread limit: ulimit -u, a cgroup's pids limit, an address-space
// limit) holds its part for ever, and the drawing never ends. Before the first
// picture the pool is given the threads that can be made now, kept for the
// whole run and never more: parts then wait for a kept thread instead.

namespace exporter {

// Sets the pool up once per process; the number of threads it keeps (0: none
// could be made, and raster pictures cannot be drawn at all).
int prepareDrawingThreads();

}  // namespace exporter
