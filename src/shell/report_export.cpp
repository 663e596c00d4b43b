#include "shell/report_export.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/clock.h"
#include "report/display_columns.h"
#include "shell/screen_window.h"
#include "widgets/layout.h"
#include "widgets/messages.h"
#include "widgets/report_area.h"
#include "widgets/report_heading.h"

namespace korvane {
namespace {

// The text of item `run` of line `line`.
QString runText(const ReportArea& area, int line, const ReportPage::Run& run) {
  return area.lineText(line).mid(qsizetype(run.begin), qsizetype(run.length));
}

// The folder of the screen's data files; empty for a window that is not a screen.
QString dataFolderOf(const ReportArea& area) {
  const auto* screen = qobject_cast<const ScreenWindow*>(area.window());
  if (!screen) return {};
  return QFileInfo(QString::fromStdString(screen->store().pathOf(DataFile::Stock))).absolutePath();
}

// Where writing to `path` would land: the file a link leads to, or the file to be made.
QString landingPlace(const QString& path) {
  const QFileInfo target(path);
  if (target.exists()) return target.canonicalFilePath();
  const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? target.absoluteFilePath()
                          : folder + QLatin1Char('/') + target.fileName();
}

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

// One cell of a press's lines in columns: an item's characters without the blanks a number
// stands between or a text ends with.
struct Cell {
  QString text;
  bool number = false;
};

int columnsOf(const QString& text) {
  return displayColumns(text.toStdU32String());
}

// The blanks between two columns.
constexpr int kColumnGap = 2;

// A press's lines in columns under the names of their items. Each column is as wide, in display
// columns (an ideograph two), as its widest cell or name; a column of numbers stands at its right
// edge, names and all, so that units stand under units, and any other at its left.
struct Table {
  std::vector<QString> names;
  std::vector<int> widths;
  std::vector<bool> numbers;
};

// The cells of line `line` under `columns` names: a line of fewer items than names (the counter
// return's number line, the barcode entered) stands under the last of them.
std::vector<Cell> cellsOf(const ReportArea& area, int line, std::size_t columns) {
  const auto runs = area.page().runs(std::size_t(line));
  std::vector<Cell> cells(std::max(columns, runs.size()));
  std::size_t at = cells.size() - runs.size();
  for (const ReportPage::Run& run : runs) {
    QString text = runText(area, line, run);
    if (run.number) {
      text = text.trimmed();
    } else {
      while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    }
    cells[at++] = {text, run.number};
  }
  return cells;
}

// The rows that carry the lines away from the screen: the lines, and over each press's lines
// the names of their columns.
struct ReportRows {
  struct Row {
    int line;     // the line's number; -1 for the row of column names
    int heading;  // the names over it, in `tables`; -1 for none
  };
  std::vector<Table> tables;
  std::vector<Row> rows;
};

ReportRows reportRows(const ReportArea& area) {
  const auto* screen = qobject_cast<const ScreenWindow*>(area.window());
  const std::vector<ReportSections::Section> sections =
      screen ? screen->reportSections().current(area.lineCount())
             : std::vector<ReportSections::Section>();
  const bool mixed = std::any_of(sections.begin(), sections.end(), [&](const auto& s) {
    return s.heading != sections.front().heading;
  });
  ReportRows made;
  int heading = -1;
  int line = 0;
  const auto rowsUpTo = [&](int end) {
    for (; line < end; ++line) made.rows.push_back({line, heading});
  };
  for (std::size_t i = 0; i < sections.size(); ++i) {
    rowsUpTo(sections[i].firstLine);
    if (i > 0 && sections[i].heading == sections[i - 1].heading) continue;
    const ReportHeading& named = *sections[i].heading;
    Table& table = made.tables.emplace_back();
    for (const QString& name : headingColumns(named)) table.names.push_back(name);
    if (mixed && !table.names.empty())
      table.names.front().prepend(headingTitle(named) + QStringLiteral("："));
    heading = int(made.tables.size()) - 1;
    made.rows.push_back({-1, heading});
  }
  rowsUpTo(area.lineCount());

  for (Table& table : made.tables) {
    table.numbers.assign(table.names.size(), false);
    for (const QString& name : table.names) table.widths.push_back(columnsOf(name));
  }
  for (const ReportRows::Row& row : made.rows) {
    if (row.line < 0 || row.heading < 0) continue;
    Table& table = made.tables[std::size_t(row.heading)];
    const std::vector<Cell> cells = cellsOf(area, row.line, table.names.size());
    table.names.resize(cells.size());
    table.widths.resize(cells.size());
    table.numbers.resize(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
      table.widths[k] = std::max(table.widths[k], columnsOf(cells[k].text));
      if (cells[k].number) table.numbers[k] = true;
    }
  }
  return made;
}

// The row's cells: the names over a table, or a line's items.
std::vector<Cell> rowCells(const ReportArea& area, const ReportRows& made,
                           const ReportRows::Row& row) {
  const Table& table = made.tables[std::size_t(row.heading)];
  if (row.line >= 0) return cellsOf(area, row.line, table.names.size());
  std::vector<Cell> names;
  for (const QString& name : table.names) names.push_back({name, false});
  return names;
}

// The row as a line of text, its cells in their columns; a line printed under no names as it is
// printed.
QString rowText(const ReportArea& area, const ReportRows& made, const ReportRows::Row& row) {
  if (row.heading < 0) return area.lineText(row.line);
  const Table& table = made.tables[std::size_t(row.heading)];
  const std::vector<Cell> cells = rowCells(area, made, row);
  QString text;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) text += QString(kColumnGap, QLatin1Char(' '));
    const QString fill(table.widths[k] - columnsOf(cells[k].text), QLatin1Char(' '));
    text += table.numbers[k] ? fill + cells[k].text : cells[k].text + fill;
  }
  return text;
}

QString timeText(const QDateTime& at) {
  return at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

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

QString reportText(const ReportArea& area) {
  QString text;
  for (int i = 0; i < area.lineCount(); ++i) text += area.lineText(i) + QLatin1Char('\n');
  return text;
}

void copyReport(const ReportArea& area) {
  QApplication::clipboard()->setText(reportText(area));
}

QDateTime reportTime(const ReportArea& area) {
  const auto* screen = qobject_cast<const ScreenWindow*>(area.window());
  const LocalTime now = screen ? screen->now() : localTimeNow();
  return {QDate(now.year, now.month, now.day), QTime(now.hour, now.minute, now.second)};
}

namespace {

// The heading of the last press that printed the lines held; null for none.
const ReportHeading* lastHeading(const ReportArea& area) {
  const auto* screen = qobject_cast<const ScreenWindow*>(area.window());
  if (!screen) return nullptr;
  const auto sections = screen->reportSections().current(area.lineCount());
  return sections.empty() ? nullptr : sections.back().heading;
}

}  // namespace

QString reportTitle(const ReportArea& area) {
  if (const ReportHeading* heading = lastHeading(area)) return headingTitle(*heading);
  const QWidget* window = area.window();
  const auto* label =
      window->findChild<const QLabel*>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
  if (!label) return window->windowTitle();
  QString title = label->text();
  title.remove(QLatin1Char(' '));
  return title;
}

QString suggestedFileName(const ReportArea& area, QDate day, const QString& suffix) {
  if (const ReportHeading* heading = lastHeading(area))
    return headingFileName(*heading, day, suffix);
  return QStringLiteral("%1-%2.%3")
      .arg(reportTitle(area), day.toString(QStringLiteral("yyyy-MM-dd")), suffix);
}

QString savedText(const ReportArea& area, const QDateTime& madeAt) {
  QString text = reportTitle(area) + QStringLiteral("  ") + timeText(madeAt) + QLatin1Char('\n');
  const ReportRows made = reportRows(area);
  for (const ReportRows::Row& row : made.rows) text += rowText(area, made, row) + QLatin1Char('\n');
  return text;
}

QString refusedTarget(const ReportArea& area, const QString& path) {
  const QString folder = dataFolderOf(area);
  if (folder.isEmpty()) return {};
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  const QString target = landingPlace(path);
  const bool inside = !canonicalFolder.isEmpty()
                          ? target.startsWith(canonicalFolder + QLatin1Char('/'))
                          : target.startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
  if (!inside) return {};
  return QStringLiteral("不能写在数据文件夹 %1 里，请另选一个位置").arg(folder);
}

int printReport(const ReportArea& area, const QDateTime& printedAt, QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat &&
      !refusedTarget(area, printer.outputFileName()).isEmpty())
    return 0;
  const PrintedText printed(area);
  const QString title = reportTitle(area);
  const QString when = timeText(printedAt);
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

QString saveReport(const ReportArea& area, const QDateTime& savedAt, const QString& path) {
  if (QString refused = refusedTarget(area, path); !refused.isEmpty()) return refused;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const QByteArray text = savedText(area, savedAt).toUtf8();
  if (file.write(text) != text.size() || !file.commit()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why;
  }
  return {};
}

void showReportMenu(ReportArea& area, const QPoint& globalPos) {
  QWidget* window = area.window();
  QMenu menu(window);
  const bool printed = area.lineCount() > 0;
  QAction* copy = menu.addAction(QStringLiteral("复制"));
  QAction* print = menu.addAction(QStringLiteral("打印…"));
  QAction* save = menu.addAction(QStringLiteral("另存为…"));
  for (QAction* action : {copy, print, save}) action->setEnabled(printed);
  // The area stays while the menu is open: nothing in the menu's event loop unloads the screen
  // without the clerk leaving the menu first.
  QObject::connect(copy, &QAction::triggered, &area, [&area] { copyReport(area); });
  QObject::connect(print, &QAction::triggered, &area, [&area, window] {
    QPrinter printer(QPrinter::HighResolution);
    // The print dialog offers the document's name for a PDF file.
    printer.setDocName(
        QFileInfo(suggestedFileName(area, reportTime(area).date(), QStringLiteral("pdf")))
            .completeBaseName());
    QPrintDialog dialog(&printer, window);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printReport(area, reportTime(area), printer) > 0) return;
    const QString refused = printer.outputFormat() == QPrinter::PdfFormat
                                ? refusedTarget(area, printer.outputFileName())
                                : QString();
    showMessage(window, refused.isEmpty() ? QStringLiteral("打印失败") : refused);
  });
  QObject::connect(save, &QAction::triggered, &area, [&area, window] {
    const QString suggested = QDir::home().filePath(
        suggestedFileName(area, reportTime(area).date(), QStringLiteral("txt")));
    const QString path =
        QFileDialog::getSaveFileName(window, QStringLiteral("另存为"), suggested,
                                     QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
    if (path.isEmpty()) return;
    if (const QString why = saveReport(area, reportTime(area), path); !why.isEmpty())
      showMessage(window, QStringLiteral("保存失败\n") + why);
  });
  menu.exec(globalPos);
}

namespace {

// Watches the area's window for the right button over its surface.
class ReportMenuOpener : public QObject {
 public:
  explicit ReportMenuOpener(ReportArea& area) : QObject(&area), area_(area) {
    area.window()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != area_.window() || event->type() != QEvent::ContextMenu) return false;
    const auto& request = *static_cast<QContextMenuEvent*>(event);
    // The report area lets the mouse through, so a click over it finds no child there.
    if (request.reason() == QContextMenuEvent::Mouse && area_.window()->childAt(request.pos()))
      return false;
    showReportMenu(area_, request.globalPos());
    return true;
  }

 private:
  ReportArea& area_;
};

}  // namespace

void installReportMenu(ReportArea& area) {
  new ReportMenuOpener(area);
  auto* menuKey = new QAction(&area);
  menuKey->setShortcut(Qt::Key_Menu);
  menuKey->setShortcutContext(Qt::WindowShortcut);
  area.window()->addAction(menuKey);
  QObject::connect(menuKey, &QAction::triggered, &area, [&area] {
    showReportMenu(area, area.mapToGlobal(QPoint(area.width() / 8, area.height() / 8)));
  });
}

}  // namespace korvane
