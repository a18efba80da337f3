// Object list icons drawn on a 16 by 14 pixmap: a frame in the colour of the
// object's family and a sign of its kind.
#include "desktop/list_icons.h"

#include <QPainter>
#include <QPixmap>

#include <cstring>
#include <map>
#include <string>

namespace {

// A row of the icon table: the bitmap name that is looked up, the colour of frame and sign, and
// the sign that tells Draw which branch to take.
struct IconLook {
    const char* name;
    QColor colour;
    // The sign: "~" a line, "=" bars, "#" a grid, text otherwise.
    const char* sign;
};

// Rows are found by their exact name, so their order does not matter. A name that is not here gets
// the grey "?" of ListIcon.
const IconLook kLooks[] = {
    {"SERIES_BM", QColor(0, 90, 170), "~"},      {"SERIESLINK_BM", QColor(0, 130, 170), "~"},
    {"SERAUTO_BM", QColor(0, 90, 170), "~"},     {"SERDB_BM", QColor(0, 90, 170), "~"},
    {"SERIESALPHA_BM", QColor(120, 60, 150), "a"}, {"SERIESALPHALINK_BM", QColor(120, 60, 150), "a"},
    {"SERIESALPHAAUTO_BM", QColor(120, 60, 150), "a"}, {"SERIESALPHADB_BM", QColor(120, 60, 150), "a"},
    {"SERIESUNDEFLINK_BM", QColor(150, 150, 150), "?"}, {"GRPPLUS_BM", QColor(0, 120, 60), "G"},
    {"EQ_BM", QColor(170, 40, 40), "="},         {"SYSTEM_BM", QColor(170, 40, 40), "S"},
    {"VAR_BM", QColor(170, 40, 40), "V"},        {"POOL_BM", QColor(170, 40, 40), "P"},
    {"STATESPACE_BM", QColor(170, 40, 40), "ss"}, {"MLE_BM", QColor(170, 40, 40), "L"},
    {"FACTANALYSIS_BM", QColor(170, 40, 40), "F"}, {"MODEL_BM", QColor(170, 90, 0), "M"},
    {"GRAPH_BM", QColor(0, 120, 60), "bars"},    {"TABLE_BM", QColor(90, 90, 90), "#"},
    {"TEXT_BM", QColor(90, 90, 90), "T"},        {"SPOOL_BM", QColor(90, 90, 90), "Sp"},
    {"SAMPLE_BM", QColor(90, 90, 90), "s"},      {"SCALAR_BM", QColor(130, 90, 0), "1"},
    {"MATRIX_BM", QColor(130, 90, 0), "[]"},     {"SYM_BM", QColor(130, 90, 0), "[]"},
    {"VECTOR_BM", QColor(130, 90, 0), "|"},      {"PARAM_BM", QColor(170, 40, 40), "b"},
    {"LIST_BM", QColor(90, 90, 90), "L"},        {"VLABELMAP_BM", QColor(90, 90, 90), "vl"},
    {"ENDOG_BM", QColor(170, 90, 0), "n"},       {"EXOG_BM", QColor(170, 90, 0), "x"},
    {"ADDFACTOR_BM", QColor(170, 90, 0), "+"},   {"ERROR_BM", QColor(200, 0, 0), "!"},
};

QPixmap Draw(const IconLook& look) {
    QPixmap pixmap(16, 14);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(look.colour);
    // A one-pixel outline is one wider and one higher than the rectangle given, so 15 by 13 fills
    // the 16 by 14 pixmap to its edges.
    painter.drawRect(0, 0, 15, 13);
    // As a std::string the sign is compared by its characters; two const char pointers would be
    // compared by address.
    const std::string sign = look.sign;
    if (sign == "~") {
        const QPoint points[] = {{2, 10}, {5, 6}, {8, 8}, {11, 3}, {13, 5}};
        painter.drawPolyline(points, 5);
    } else if (sign == "bars") {
        // The three bars stand on one line: 7 + 5, 4 + 8 and 2 + 10 all end at 12, just above the
        // frame's bottom row. This look belongs to the sign "bars"; a "=" is drawn as text.
        painter.fillRect(3, 7, 2, 5, look.colour);
        painter.fillRect(7, 4, 2, 8, look.colour);
        painter.fillRect(11, 2, 2, 10, look.colour);
    } else if (sign == "#") {
        // Lines at x = 5 and 10 and at y = 4, 8 and 12, kept inside the frame.
        for (int x = 5; x < 15; x += 5) painter.drawLine(x, 1, x, 12);
        for (int y = 4; y < 13; y += 4) painter.drawLine(1, y, 14, y);
    } else {
        QFont font = painter.font();
        // Signs of two letters, such as "ss" or "vl", need the smaller size to fit between the
        // frame's sides.
        font.setPixelSize(sign.size() > 1 ? 8 : 11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(1, 0, 14, 14), Qt::AlignCenter, QString::fromLatin1(look.sign));
    }
    return pixmap;
}

}  // namespace

// Drawing needs the application object, as pixmaps do, and the map has no lock, so this is for the
// GUI thread. A null name is treated like an empty one.
QIcon ListIcon(const char* bitmapName) {
    if (!bitmapName || !*bitmapName) return QIcon();
    // Kept to the end of the process: icons must not go after the
    // application object.
    static auto* drawn = new std::map<std::string, QIcon>;
    auto found = drawn->find(bitmapName);
    if (found != drawn->end()) return found->second;
    // The look starts as the fallback and is replaced when the table knows the name.
    IconLook look{bitmapName, QColor(150, 150, 150), "?"};
    for (const IconLook& known : kLooks)
        if (std::strcmp(known.name, bitmapName) == 0) look = known;
    QIcon icon(Draw(look));
    // Unknown names are kept too, each under its own name. The map copies the name, so the
    // caller's text need not outlive the call.
    drawn->emplace(bitmapName, icon);
    return icon;
}
