#include "widgets/report_print.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "report/display_columns.h"
#include "widgets/layout.h"
#include "widgets/report_area.h"
#include "widgets/report_rows.h"
#include "widgets/report_text.h"

namespace korvane {
namespace {

// One face the printer draws in, and the characters it draws as themselves. A PDF names the
// character of each glyph it draws, and Qt names a glyph by the lowest character the face draws
// with it: Noto CJK draws the Kangxi radicals with the glyphs of the ideographs they look like,
// so "大米" drawn in it would read back from the file as "⼤⽶", for a search, a copy or a screen
// reader. A character is drawn as itself where no lower one shares its glyph.
class PrintFace {
 public:
  PrintFace(const QString& family, const QFont& like) : font_(like), metrics_(font_) {
    font_.setFamilies({family});
    font_.setStyleStrategy(QFont::NoFontMerging);
    metrics_ = QFontMetricsF(font_);
    // Every character of the Basic Multilingual Plane but the surrogates, which are no characters:
    // what is printed (digits, names read from the files) lies there.
    static const QString everyCharacter = [] {
      QString every;
      for (char32_t c = 1; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) every += QChar(char16_t(c));
      return every;
    }();
    const QList<quint32> glyphs = QRawFont::fromFont(font_).glyphIndexesForString(everyCharacter);
    if (glyphs.size() != everyCharacter.size()) return;
    std::unordered_map<quint32, char16_t> lowest;
    for (qsizetype i = 0; i < glyphs.size(); ++i)
      if (glyphs[i] != 0) lowest.try_emplace(glyphs[i], everyCharacter[i].unicode());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      const char16_t c = everyCharacter[i].unicode();
      asItself_[c] = glyphs[i] != 0 && lowest[glyphs[i]] == c;
    }
  }

  bool drawsAsItself(QChar c) const { return asItself_[c.unicode()]; }
  const QFont& font() const { return font_; }
  const QFontMetricsF& metrics() const { return metrics_; }

 private:
  QFont font_;
  QFontMetricsF metrics_;
  std::bitset<0x10000> asItself_;
};

// The report font as the printer draws it: the screen's font at the size in pixels it has on the
// screen, so that under a painter scaled from screen pixels to printer pixels the text takes the
// widths the screen measured. Kerning is off, as on the screen, where items are placed by the sum
// of their characters' advances.
//
// Chinese (the characters that take two columns) is drawn in kFallbackSongFace where it is
// installed, whatever face the screen draws it in: that face gives its radicals glyphs of their
// own, and its ideographs are as wide as those of the screen's Chinese faces, one em, so every
// item stays where the screen put it. Everything else is drawn in the font's first face. A
// character the face chosen for it would not draw as itself is drawn in the other where that
// one does. The faces are given to each piece of text: a font's list of families would not do,
// as Qt keeps the fallback it found for a family once the screen has drawn with it, and the
// standard font of a Chinese desktop is a Noto CJK face that draws everything.
class PrintedText {
 public:
  explicit PrintedText(const ReportArea& area) : font_(area.font()), metrics_(font_) {
    font_.setPixelSize(QFontInfo(area.font()).pixelSize());
    font_.setKerning(false);
    metrics_ = QFontMetricsF(font_);
    faces_.emplace_back(QFontInfo(font_).family(), font_);
    const QString songFace = QString::fromUtf8(kFallbackSongFace);
    if (QFontDatabase::families().contains(songFace)) faces_.emplace_back(songFace, font_);
  }

  qreal ascent() const { return metrics_.ascent(); }
  qreal averageCharWidth() const { return metrics_.averageCharWidth(); }

  qreal width(const QString& text) const {
    qreal width = 0;
    forEachPiece(text, [&](const QString& piece, const QFont&, const QFontMetricsF& metrics) {
      width += metrics.horizontalAdvance(piece);
    });
    return width;
  }

  // Draws the text from `start`, a point on its baseline.
  void draw(QPainter& painter, QPointF start, const QString& text) const {
    forEachPiece(text, [&](const QString& piece, const QFont& font, const QFontMetricsF& metrics) {
      painter.setFont(font);
      painter.drawText(start, piece);
      start.rx() += metrics.horizontalAdvance(piece);
    });
  }

 private:
  // The face that draws the character: faces_'s index, or -1 for the font itself, which finds a
  // face for what neither draws as itself (a blank, which shares its glyph with a control
  // character, or one of the few characters that neither face draws as itself or at all).
  int faceOf(QChar c) const {
    const int chinese = int(faces_.size()) - 1;
    const int first = isWide(c.unicode()) ? chinese : 0;
    for (const int face : {first, chinese - first})
      if (faces_[std::size_t(face)].drawsAsItself(c)) return face;
    return -1;
  }

  // Calls `use` with each piece of the text that one font draws, in order.
  template <typename Use>
  void forEachPiece(const QString& text, Use&& use) const {
    for (qsizetype start = 0; start < text.size();) {
      const int face = faceOf(text[start]);
      qsizetype end = start + 1;
      while (end < text.size() && faceOf(text[end]) == face) ++end;
      const QString piece = text.mid(start, end - start);
      if (face < 0)
        use(piece, font_, metrics_);
      else
        use(piece, faces_[std::size_t(face)].font(), faces_[std::size_t(face)].metrics());
      start = end;
    }
  }

  QFont font_;
  QFontMetricsF metrics_;
  // The font's first face, then kFallbackSongFace where it is installed.
  std::vector<PrintFace> faces_;
};

// The rows on each page, `perPage` at most: a page that begins inside a press's lines begins
// with their column names again, and a row of names that would end a page begins the next.
std::vector<std::vector<ReportRows::Row>> paginate(const ReportRows& made, int perPage) {
  std::vector<std::vector<ReportRows::Row>> pages(1);
  for (const ReportRows::Row& row : made.rows) {
    const int left = perPage - int(pages.back().size());
    if (left == 0 || (row.line < 0 && left == 1 && !pages.back().empty())) pages.emplace_back();
    // With room for one row only, the line goes alone.
    if (pages.back().empty() && row.line >= 0 && row.heading >= 0 && perPage > 1)
      pages.back().push_back({-1, row.heading});
    pages.back().push_back(row);
  }
  return pages;
}

// Where a table's columns stand on paper, in the screen's pixels: each as wide as its display
// columns at half an ideograph of the printed Chinese each, or as its widest cell drawn where
// that is wider, and kColumnGap such columns apart.
struct PrintedColumns {
  std::vector<double> left;
  std::vector<double> width;
  double right() const { return left.empty() ? 0 : left.back() + width.back(); }
};

std::vector<PrintedColumns> printedColumns(const ReportArea& area, const ReportRows& made,
                                           const PrintedText& printed) {
  const double column = printed.width(QStringLiteral("中")) / 2;
  std::vector<PrintedColumns> placed(made.tables.size());
  for (std::size_t t = 0; t < made.tables.size(); ++t)
    for (const int width : made.tables[t].widths) placed[t].width.push_back(width * column);
  for (const ReportRows::Row& row : made.rows) {
    if (row.heading < 0) continue;
    const std::vector<Cell> cells = rowCells(area, made, row);
    std::vector<double>& widths = placed[std::size_t(row.heading)].width;
    for (std::size_t k = 0; k < cells.size(); ++k)
      widths[k] = std::max(widths[k], printed.width(cells[k].text));
  }
  for (PrintedColumns& columns : placed) {
    double x = 0;
    for (const double width : columns.width) {
      columns.left.push_back(x);
      x += width + kColumnGap * column;
    }
  }
  return placed;
}

// Where printReport places things, in the screen's pixels.
struct PrintedPages {
  double scale;  // printer pixels per screen pixel
  double width;  // of the printable area
  int rowsPerPage;
};

// The pages for rows of which the widest is `widest`.
PrintedPages planPages(const ReportArea& area, const QPrinter& printer, double widest) {
  // At the screen's size on paper: the printer's pixels per inch over the screen's.
  double scale = printer.logicalDpiY() / double(area.logicalDpiY());
  if (widest * scale > printer.width()) scale = printer.width() / widest;

  const int lineHeight = area.page().lineHeight();
  const double height = printer.height() / scale;
  // The header line and a blank line, then the rows.
  const int rowsPerPage = std::max(1, int(std::floor(height / lineHeight)) - 2);
  return {scale, printer.width() / scale, rowsPerPage};
}

}  // namespace

int printReport(const ReportArea& area, const QDateTime& printedAt, QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat &&
      !refusedTarget(area, printer.outputFileName()).isEmpty())
    return 0;
  const PrintedText printed(area);
  const QString title = reportTitle(area);
  const QString when = reportTimeText(printedAt);
  const auto pageText = [](int page, int pages) {
    return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages);
  };
  const ReportRows made = reportRows(area);
  const double gap = printed.averageCharWidth() * 4;
  // The widest header, as no page's number is wider than one of as many digits as rows.
  const int mostPages = std::max(1, int(made.rows.size()));
  const double headerWidth = printed.width(title) + printed.width(when) +
                             printed.width(pageText(mostPages, mostPages)) + 2 * gap;
  const std::vector<PrintedColumns> placed = printedColumns(area, made, printed);
  double widest = headerWidth;
  for (const PrintedColumns& columns : placed) widest = std::max(widest, columns.right());
  for (const ReportRows::Row& row : made.rows) {
    if (row.heading >= 0) continue;
    const auto runs = area.page().runs(std::size_t(row.line));
    if (runs.empty()) continue;
    widest = std::max(widest, runs.back().x + printed.width(runText(area, row.line, runs.back())));
  }
  const PrintedPages plan = planPages(area, printer, widest);
  const auto pages = paginate(made, plan.rowsPerPage);
  const int pageCount = int(pages.size());

  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  painter.scale(plan.scale, plan.scale);
  const int lineHeight = area.page().lineHeight();
  const double ascent = printed.ascent();
  for (int page = 0; page < pageCount; ++page) {
    if (page > 0 && !printer.newPage()) return page;
    const QString number = pageText(page + 1, pageCount);
    printed.draw(painter, QPointF(0, ascent), title);
    printed.draw(painter, QPointF(printed.width(title) + gap, ascent), when);
    printed.draw(painter, QPointF(plan.width - printed.width(number), ascent), number);

    const auto& rows = pages[std::size_t(page)];
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double baseline = double(2 + int(r)) * lineHeight + ascent;
      const ReportRows::Row& row = rows[r];
      if (row.heading < 0) {
        for (const ReportPage::Run& run : area.page().runs(std::size_t(row.line)))
          printed.draw(painter, QPointF(run.x, baseline), runText(area, row.line, run));
        continue;
      }
      const Table& table = made.tables[std::size_t(row.heading)];
      const PrintedColumns& columns = placed[std::size_t(row.heading)];
      const std::vector<Cell> cells = rowCells(area, made, row);
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const double x = table.numbers[k]
                             ? columns.left[k] + columns.width[k] - printed.width(cells[k].text)
                             : columns.left[k];
        printed.draw(painter, QPointF(x, baseline), cells[k].text);
      }
    }
  }
  return painter.end() ? pageCount : 0;
}

}  // namespace korvane
