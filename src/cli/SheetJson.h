#pragma once
// A label sheet as JSON, with the field names every command uses.

#include <QJsonObject>

class TEtikett;

QJsonObject SheetJson(const TEtikett& sheet);
