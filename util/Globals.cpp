#include "util/Globals.h"

QString ExeFolder;
QStringList ResourceFolders;
QString AppName;
QString DataFolder;
QString UserFolder;
QString LogContext;
QStringList CrashLogLines;
bool Logado = false;
QString LoginName;
