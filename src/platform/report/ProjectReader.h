#pragma once

// Reads a report project file: JSON holding named report layouts.
//
//   {
//     "reportProject": 1,
//     "reports": [{
//       "name": "RpExemplo",
//       "page": { "size": "A4", "orientation": "portrait", "margins": [10, 10, 10, 10] },
//       "font": { "family": "DejaVu Sans", "size": 9 },
//       "pageHeader": { "height": 12, "items": [
//           { "type": "label", "text": "Clientes", "rect": [0, 0, 100, 6], "font": { "size": 14, "bold": true
//           } }, { "type": "computed", "expression": "'Página ' + Page", "rect": [150, 0, 40, 5], "align":
//           "right" } ] },
//       "sections": [{
//         "connection": "RvCliente",
//         "columnHeader": { "height": 6, "items": [ ... ] },
//         "groups": [{ "field": "DES_UF", "header": { ... }, "footer": { ... } }],
//         "detail": { "height": 5, "items": [
//             { "type": "field", "field": "NOM_RAZAO_SOCIAL", "rect": [0, 0, 100] },
//             { "type": "field", "field": "VLR_TITULO", "format": "#,##0.00", "rect": [150, 0, 40], "align":
//             "right" } ] },
//         "summary": { ... } }],
//       "summary": { ... },
//       "pageFooter": { ... }
//     }]
//   }
//
// Lengths are millimetres; "rect" is [x, y, width, height] with the height of one text line when
// left out; "size" is "A4", "A5", "Letter", "Legal" or [width, height]; "margins" are left, top,
// right, bottom; a band may carry a "font" for its items and a fixed "top". Item types: label
// (text), field (field, format), computed (expression, format), line, box (pen), picture (file).
// Anything else in the file is refused, so that a misspelt key is found when the project opens.

#include "Layout.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace report {

// The reports of a project file's contents; picture files are resolved against baseDir.
// Throws report::Error naming the report and the place of what it cannot read.
QList<ReportLayout> readProject(const QByteArray& contents, const QString& baseDir);

} // namespace report
