// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Файлы": which files of the ascents on screen exist, with their last-write
// time and size, in one message window.

#include "core/delivery/DeliveryCommon.h"

// The text: the primary's levels, protocol and notes; a separator; the term
// file, telemetry and coordinates; a separator; the secondary's levels and
// protocol. A line is the held path, " <dd-mm-yy hh:nn:ss> ", one more space and
// the size, and ends in CR except for the last candidate of its group, listed
// or not. The separator is CR, fourteen "-", CR.
QString FileInventoryText(const ArchiveState& state);

// idFilesClick: shows the text with the application title as caption.
void ShowFileInventory(const DeliveryContext& ctx);
