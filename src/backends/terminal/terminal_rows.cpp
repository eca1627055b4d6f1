// What to send a terminal to bring one row of cells from what it shows to what it is to show.
#include "backends/terminal/terminal_rows.h"

#include <algorithm>

namespace sm {

namespace {

bool blank(const ShownCell& cell) {
    return cell.glyph == U' ';
}

// A blank shows only its background, so it takes whatever foreground and boldness are in
// force: that spares a change of colour on each side of every blank between two words.
bool penFits(const ShownCell& cell, const Pen& pen) {
    if (blank(cell)) return pen.background == cell.background;
    return pen.foreground == cell.foreground && pen.background == cell.background &&
           pen.bold == cell.bold;
}

class RowWriter {
  public:
    RowWriter(std::string& out, int row, int firstColumn, std::span<const ShownCell> was,
              std::span<const ShownCell> now, bool reachesRightEdge, const TerminalCodes& codes,
              Pen& pen)
        : out_(out),
          row_(row),
          first_(firstColumn),
          was_(was),
          now_(now),
          edge_(reachesRightEdge),
          codes_(codes),
          pen_(pen) {}

    void write() {
        const int n = static_cast<int>(now_.size());
        int last = n - 1;
        while (last >= 0 && !changed(last))
            --last;
        if (last < 0) return;
        // The row's rest in one background, erased to the edge when that is shorter.
        int tail = n;
        if (edge_ && !codes_.eraseLine.empty() && blank(cell(n - 1))) {
            while (tail > 0 && blank(cell(tail - 1)) &&
                   cell(tail - 1).background == cell(n - 1).background)
                --tail;
            const int count = n - tail;
            if (last < tail || count <= static_cast<int>(codes_.eraseLine.size()) + 1) tail = n;
        }
        for (int i = 0; i < tail;) {
            if (!changed(i)) {
                ++i;
                continue;
            }
            if (blank(cell(i)) && codes_.eraseCharacters) {
                const int end = blankRunEnd(i, tail);
                if (end > i) {
                    moveTo(i);
                    setBackground(cell(i).background);
                    out_ += codes_.eraseCharacters(end - i);
                    i = end;
                    continue;
                }
            }
            moveTo(i);
            i += putRun(i, tail);
        }
        if (tail < n) {
            moveTo(tail);
            setBackground(cell(n - 1).background);
            out_ += codes_.eraseLine;
        }
    }

  private:
    bool changed(int i) const {
        const ShownCell& was = was_[static_cast<std::size_t>(i)];
        const ShownCell& now = cell(i);
        if (blank(was) && blank(now)) return was.background != now.background;
        return !(was == now);
    }
    const ShownCell& cell(int i) const { return now_[static_cast<std::size_t>(i)]; }

    // The end of the changed part of the run of blanks of one background from `i` (before
    // `limit`), where erasing it and moving past it is shorter than writing it; else `i`.
    int blankRunEnd(int i, int limit) const {
        int end = i;
        int changedEnd = i;
        while (end < limit && blank(cell(end)) && cell(end).background == cell(i).background) {
            ++end;
            if (changed(end - 1)) changedEnd = end;
        }
        const int count = changedEnd - i;
        // The erase leaves the cursor where it was: a move past it, if more is written after.
        bool more = limit < static_cast<int>(now_.size());
        for (int k = changedEnd; k < limit && !more; ++k)
            more = changed(k);
        const std::size_t cost = codes_.eraseCharacters(count).size() +
                                 (more ? moveCost(first_ + i, first_ + changedEnd) : 0);
        return cost < static_cast<std::size_t>(count) ? changedEnd : i;
    }

    // The bytes of the shortest move along the row from terminal column `from` to `to`.
    std::size_t moveCost(int from, int to) const {
        std::size_t cost = codes_.moveTo(row_, to).size();
        if (codes_.moveToColumn) cost = std::min(cost, codes_.moveToColumn(to).size());
        if (codes_.moveRight && to > from)
            cost = std::min(cost, codes_.moveRight(to - from).size());
        return cost;
    }

    void moveTo(int i) {
        const int column = first_ + i;
        if (pen_.row == row_ && pen_.column == column) return;
        if (pen_.row == row_ && pen_.column >= first_ && pen_.column < column) {
            // Cells between that already show what they should and need no change of colour
            // may be written again, where that is shorter than a move.
            std::string again;
            bool fits = true;
            for (int k = pen_.column - first_; k < i && fits; ++k) {
                fits = penFits(cell(k), pen_);
                if (fits) codes_.glyph(again, cell(k).glyph);
            }
            if (fits && again.size() <= moveCost(pen_.column, column)) {
                out_ += again;
                pen_.column = column;
                return;
            }
            std::string best = codes_.moveTo(row_, column);
            if (codes_.moveToColumn) {
                std::string along = codes_.moveToColumn(column);
                if (along.size() < best.size()) best = std::move(along);
            }
            if (codes_.moveRight) {
                std::string right = codes_.moveRight(column - pen_.column);
                if (right.size() < best.size()) best = std::move(right);
            }
            out_ += best;
        } else if (pen_.row == row_ && pen_.column > column && codes_.moveToColumn) {
            out_ += codes_.moveToColumn(column);
        } else {
            out_ += codes_.moveTo(row_, column);
        }
        pen_.row = row_;
        pen_.column = column;
    }

    void reset() {
        out_ += codes_.normal;
        pen_.foreground = -1;
        pen_.background = -1;
        pen_.bold = false;
    }

    void setBackground(int background) {
        if (pen_.background == background) return;
        if (background < 0) {
            const ShownCell keep{U'x', pen_.foreground, background, pen_.bold};
            reset();
            setPen(keep);
            return;
        }
        out_ += codes_.background(background);
        pen_.background = background;
    }

    void setPen(const ShownCell& shown) {
        if (penFits(shown, pen_)) return;
        if (blank(shown)) {
            setBackground(shown.background);
            return;
        }
        // Boldness and the default colours come back only with everything else.
        if ((pen_.bold && !shown.bold) || (shown.foreground < 0 && pen_.foreground >= 0) ||
            (shown.background < 0 && pen_.background >= 0))
            reset();
        if (shown.bold && !pen_.bold) {
            out_ += codes_.bold;
            pen_.bold = true;
        }
        if (shown.foreground != pen_.foreground) {
            out_ += codes_.foreground(shown.foreground);
            pen_.foreground = shown.foreground;
        }
        if (shown.background != pen_.background) {
            out_ += codes_.background(shown.background);
            pen_.background = shown.background;
        }
    }

    // Writes cell `i`, or the run of cells like it from `i` (before `limit`) as one repeat
    // where that is shorter; gives the number of cells written.
    int putRun(int i, int limit) {
        if (codes_.repeat) {
            int end = i + 1;
            while (end < limit && cell(end) == cell(i))
                ++end;
            const int count = end - i;
            if (count > 1) {
                std::string one;
                codes_.glyph(one, cell(i).glyph);
                const std::string repeated = codes_.repeat(cell(i).glyph, count);
                if (!repeated.empty() &&
                    repeated.size() < one.size() * static_cast<std::size_t>(count)) {
                    setPen(cell(i));
                    out_ += repeated;
                    const bool last = edge_ && end == static_cast<int>(now_.size());
                    pen_.column = last ? -1 : first_ + end;
                    return count;
                }
            }
        }
        put(i);
        return 1;
    }

    void put(int i) {
        setPen(cell(i));
        codes_.glyph(out_, cell(i).glyph);
        const int column = first_ + i;
        // After the last column the terminal waits to wrap; where the cursor is then differs
        // from terminal to terminal.
        pen_.column = (edge_ && i == static_cast<int>(now_.size()) - 1) ? -1 : column + 1;
    }

    std::string& out_;
    int row_;
    int first_;
    std::span<const ShownCell> was_;
    std::span<const ShownCell> now_;
    bool edge_;
    const TerminalCodes& codes_;
    Pen& pen_;
};

}  // namespace

void writeRow(std::string& out, int row, int firstColumn, std::span<const ShownCell> was,
              std::span<const ShownCell> now, bool reachesRightEdge, const TerminalCodes& codes,
              Pen& pen) {
    RowWriter(out, row, firstColumn, was, now, reachesRightEdge, codes, pen).write();
}

}  // namespace sm
