// The knowledge-base window: a CLIPS knowledge base, opened by the desktop,
// in a window of its own.
#include "platform/qt/clipswindow/KnowledgeBaseProgram.h"

int main(int argc, char** argv) { return RunKnowledgeBaseWindow(argc, argv); }
