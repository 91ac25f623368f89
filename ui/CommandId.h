// The six commands of the main menu, each named after the item that issues it.
#pragma once

enum class CommandId { Load, OpenFiles, Exit, Spisok, Otdel, Help };
