// The knowledge-base window's program (app/clipsdocs-kb): what the desktop
// runs to open a CLIPS knowledge base. Without CLIPS's library it hands the
// file over to CLIPS in a terminal (app/clipsdocs-clips) instead.
// No Qt: the program's own code includes it.
#pragma once

// `argv[1]`: the knowledge base. Returns the program's exit status.
int RunKnowledgeBaseWindow(int argc, char** argv);
