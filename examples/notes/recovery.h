// What a note had that was not saved when the run had to end with nobody to
// ask (SIGTERM, SIGHUP): the rescue writes it to a recovery file beside the
// note's file, never over it (an untitled note's goes to the drive's current
// folder), and the next open of that note, or the next start for an untitled
// one, finds it and asks whether to restore it.
//
// The recovery file of NAME.EXT is NAME.RCV, or NAME.RC1 to NAME.RC9 when
// that one keeps another note's (UNTITLED.RCV for an untitled note). Its
// first line says whose it is ("SOMARIK notes recovery: C:\DOC\NAME.EXT");
// the note's bytes, as a save would write them, follow.
#pragma once

#include <string>

namespace notes {

// The rescue (ev_set_rescue): a note with changes goes to its recovery file.
void recovery_write();

// The note at path ("" for an untitled one) has a recovery file: asks
// "Restore unsaved NAME ?". Yes puts its text in the note, changed, and keeps
// the file until the note is saved; no removes it.
void recovery_offer(const std::string& note_path);

// The note was saved: the recovery file it was restored from goes.
void recovery_saved();

void recovery_reset_state();

}  // namespace notes
