#pragma once
// Which deliverable this copy of the model is compiled into.
//
// model/ is a static library linked, with hidden symbols, into every deliverable, so
// each shared library has its own private copy, even when two share a process (nivora
// and nivoraextras both live in the shell). A few operations must behave differently
// per deliverable:
//   - the messaging-app slot file "wxmodel": the panel finds the messaging app's
//     container with getWXPath; the messaging-app extension uses its own home folder
//     (its container); every other deliverable uses the preferences folder;
//   - getWXModel in the messaging-app extension logs the path and what it read;
//   - getModelForContact in the call-screen extension falls back to the call slot
//     when the per-contact file exists but holds no board for the contact;
//   - the settings store of the shell extras has no preview-image file.
//
// Rather than compiling the whole model once per variant, each deliverable's start-up
// routine states what it is, first thing, with NivoraSetDeliverable(). The setting
// lives in that deliverable's own copy of the model, so it cannot leak into another.
// There is no default: the settings store asks for the deliverable on every access
// and the board store wherever its files differ, and asking before it was named logs
// one line (system log and standard error) and aborts, so a deliverable that forgets
// fails at once instead of reading and writing another deliverable's files.

enum class NivoraDeliverable {
    shell,       // nivora, in the home-screen shell
    settingsApp, // nivorasettingsapp, in the Settings app
    chat,        // nivorachat, in the messaging app
    call,        // nivoracall, in the call screen's processes
    extras,      // nivoraextras, in the home-screen shell beside nivora
    panel,       // nivorapanel, the preferences panel (and the command-line tool)
};

// May be called again; tests switch variants inside one process.
void NivoraSetDeliverable(NivoraDeliverable deliverable);
// The named deliverable; aborts the process when none was named yet.
NivoraDeliverable NivoraCurrentDeliverable();
