/*
 * Stores a row-major grid of doubles and builds the determinant, inverse, transpose and product on
 * top of bounds-checked cell access. Determinants use closed forms up to 3 x 3 and cofactor
 * expansion beyond that. The inverse divides the transposed cofactors by the determinant.
 * Determinant and product refuse NaN or undefined cells. A failed Inverse or Multiply returns the
 * empty matrix, and a failed determinant returns NaN.
 */
#include "basemodel/CB2DMatrix.h"
#include "common/CJXUnit.h"

#include "common/CJXMath.h"

#include <QtGlobal>

#include <cmath>

namespace {
} // namespace

// Makes rows × columns cells, each NaN, so CheckMatrixValues fails while any cell is still
// unwritten.
CB2DMatrix::CB2DMatrix(unsigned int rows, unsigned int columns)
    : m_nRows(rows)
    , m_nColumns(columns)
    , m_aCells(int(rows * columns), CJXMath::GetNaN())
{
}

int CB2DMatrix::Index(unsigned int row, unsigned int column) const
{
    if (row >= m_nRows || column >= m_nColumns)
        qFatal("CB2DMatrix::operator() - row or column outside matrix boundary");
    // Row-major: in a 3 x 4 matrix, cell (1, 2) is at 1·4 + 2 = 6.
    return int(row * m_nColumns + column);
}

double CB2DMatrix::operator()(unsigned int row, unsigned int column) const
{
    return m_aCells.at(Index(row, column));
}

double& CB2DMatrix::operator()(unsigned int row, unsigned int column)
{
    return m_aCells[Index(row, column)];
}

double CB2DMatrix::GetAt(unsigned int row, unsigned int column) const
{
    return (*this)(row, column);
}

double& CB2DMatrix::GetAt(unsigned int row, unsigned int column)
{
    return (*this)(row, column);
}

bool CB2DMatrix::CheckMatrixValues() const
{
    if (IsEmptyMatrix())
        return false;
    for (double cell : m_aCells) {
        // One bad cell is enough to refuse the whole matrix.
        if (CJXMath::IsNaN(cell) || cell == CJXUnit::UNDEFINED_VALUE)
            return false;
    }
    return true;
}

double CB2DMatrix::CalcDetA() const
{
    // Non-square, empty and unchecked matrices all give NaN.
    if (m_nRows != m_nColumns || m_nRows == 0 || !CheckMatrixValues())
        return CJXMath::GetNaN();
    const CB2DMatrix& a = *this;
    switch (m_nRows) {
    case 1:
        return a(0, 0);
    case 2:
        return a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    case 3:
        return a(0, 0) * a(1, 1) * a(2, 2) + a(1, 0) * a(2, 1) * a(0, 2) + a(2, 0) * a(0, 1) * a(1, 2)
            - a(1, 0) * a(0, 1) * a(2, 2) - a(0, 0) * a(2, 1) * a(1, 2) - a(2, 0) * a(1, 1) * a(0, 2);
    default:
        break;
    }
    double det = 0.0;
    // Expands along row 0 with alternating signs; each minor recurses until it reaches the 3 x 3
    // closed form.
    for (unsigned int j = 0; j < m_nColumns; ++j)
        det += std::pow(-1.0, double(j)) * a(0, j) * GetSubMatrix(0, j).CalcDetA();
    return det;
}

CB2DMatrix CB2DMatrix::GetSubMatrix(unsigned int row, unsigned int column) const
{
    if (row >= m_nRows || column >= m_nColumns)
        qFatal("CB2DMatrix::GetSubMatrix() - row or column outside matrix boundary");
    // A matrix with a single row or column leaves no minor.
    if (m_nRows <= 1 || m_nColumns <= 1)
        return CB2DMatrix(0, 0);

    CB2DMatrix sub(m_nRows - 1, m_nColumns - 1);
    int next = 0;
    // Rows and columns are walked in order, so the kept cells land in row-major order.
    for (unsigned int r = 0; r < m_nRows; ++r) {
        if (r == row)
            continue;
        for (unsigned int c = 0; c < m_nColumns; ++c) {
            if (c != column)
                sub.m_aCells[next++] = (*this)(r, c);
        }
    }
    return sub;
}

CB2DMatrix CB2DMatrix::Transpose() const
{
    // Cells are copied without checks, NaN included.
    CB2DMatrix t(m_nColumns, m_nRows);
    for (unsigned int i = 0; i < m_nColumns; ++i) {
        for (unsigned int j = 0; j < m_nRows; ++j)
            t(i, j) = (*this)(j, i);
    }
    return t;
}

CB2DMatrix CB2DMatrix::Inverse() const
{
    if (m_nRows != m_nColumns || m_nRows == 0)
        return CB2DMatrix(0, 0);
    const double d = CalcDetA();
    // A singular matrix, or one whose cells fail the check, has no inverse.
    if (d == 0.0 || CJXMath::IsNaN(d))
        return CB2DMatrix(0, 0);

    const CB2DMatrix& a = *this;
    CB2DMatrix inv(m_nRows, m_nColumns);
    if (m_nRows == 1) {
        inv(0, 0) = 1.0 / d;
    } else if (m_nRows == 2) {
        // For [[1, 2], [3, 4]], d is 1·4 − 2·3 = −2, and the result is [[−2, 1], [1.5, −0.5]].
        inv(0, 0) = a(1, 1) / d;
        inv(0, 1) = -a(0, 1) / d;
        inv(1, 0) = -a(1, 0) / d;
        inv(1, 1) = a(0, 0) / d;
    } else {
        for (unsigned int i = 0; i < m_nRows; ++i) {
            for (unsigned int j = 0; j < m_nColumns; ++j)
                inv(j, i) = std::pow(-1.0, double(i + j)) * GetSubMatrix(i, j).CalcDetA() / d;
        }
    }
    return inv;
}

CB2DMatrix CB2DMatrix::Multiply(const CB2DMatrix& other) const
{
    // Mismatched inner sizes, or any NaN or undefined cell in either factor, give the empty
    // matrix.
    if (m_nColumns != other.m_nRows || !CheckMatrixValues() || !other.CheckMatrixValues())
        return CB2DMatrix(0, 0);
    CB2DMatrix product(m_nRows, other.m_nColumns);
    for (unsigned int i = 0; i < m_nRows; ++i) {
        for (unsigned int j = 0; j < other.m_nColumns; ++j) {
            double sum = 0.0;
            for (unsigned int k = 0; k < m_nColumns; ++k)
                sum += (*this)(i, k) * other(k, j);
            product(i, j) = sum;
        }
    }
    return product;
}

QString CB2DMatrix::DebugMatrix() const
{
    // A heading with the size, then one line per row with the cells separated by spaces.
    QString text = QString("Debug matrix ( %1 x %2 )\n").arg(m_nRows).arg(m_nColumns);
    for (unsigned int r = 0; r < m_nRows; ++r) {
        QString cells;
        for (unsigned int c = 0; c < m_nColumns; ++c)
            cells += QString("%1 ").arg((*this)(r, c));
        text += QString("Row%1: %2\n").arg(QString::number(r), cells);
    }
    return text;
}
