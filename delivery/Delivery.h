#pragma once
// The delivery commands the main window calls from its handlers:
//   idCopyClick    -> CopyAscentFiles   (FloppyCopy.h)
//   idSendClick    -> SendAscentFiles   (MailSend.h; SendMail in OurMAPI.h)
//   idCommentClick -> NotesCommand      (Notes.h)
//   idFilesClick   -> ShowFileInventory (FileInventory.h)
// and at start RemoveStaleMailFolders (MailSend.h).

#include "DeliveryCommon.h"
#include "FileInventory.h"
#include "FloppyCopy.h"
#include "MailSend.h"
#include "Notes.h"
#include "OurMAPI.h"
#include "ZipPack.h"
