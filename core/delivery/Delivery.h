// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The delivery commands the main window calls from its handlers:
//   idCopyClick    -> CopyAscentFiles   (FloppyCopy.h)
//   idSendClick    -> SendAscentFiles   (MailSend.h; SendMail in OurMAPI.h)
//   idCommentClick -> NotesCommand      (Notes.h)
//   idFilesClick   -> ShowFileInventory (FileInventory.h)
// and at start RemoveStaleMailFolders (MailSend.h).

#include "core/delivery/DeliveryCommon.h"
#include "core/delivery/FileInventory.h"
#include "core/delivery/FloppyCopy.h"
#include "core/delivery/MailSend.h"
#include "core/delivery/Notes.h"
#include "core/delivery/OurMAPI.h"
#include "core/delivery/ZipPack.h"
