/*
 * Checks CB2DMatrix from construction through linear algebra and text output. A new matrix has its
 * shape but no values: its cells read back as NaN, CheckMatrixValues fails, and so does any
 * calculation that needs values. Cells are read and written through both operator() and GetAt. The
 * tests cover determinants, submatrices, transposes, inverses and products. Input that is invalid,
 * singular or of the wrong shape gives NaN or an empty matrix instead of an error. An index
 * outside the matrix aborts the process with a message, and the death tests match that message.
 */
#include "basemodel/CB2DMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fills the matrix row by row from the list, so the list must hold at least rows × columns values.
// The iterator is never checked against the end of the list.
CB2DMatrix Make(unsigned int rows, unsigned int columns, std::initializer_list<double> cells)
{
    CB2DMatrix m(rows, columns);
    auto it = cells.begin();
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned int c = 0; c < columns; ++c)
            m(r, c) = *it++;
    return m;
}

CB2DMatrix Identity(unsigned int n)
{
    CB2DMatrix m(n, n);
    for (unsigned int r = 0; r < n; ++r)
        for (unsigned int c = 0; c < n; ++c)
            m(r, c) = (r == c) ? 1.0 : 0.0;
    return m;
}

// ASSERT_EQ inside a void helper returns only from the helper, so a wrong shape skips the cell
// loop but the calling test goes on.
void ExpectCells(
    const CB2DMatrix& m, unsigned int rows, unsigned int columns, std::initializer_list<double> cells)
{
    ASSERT_EQ(m.GetNumberOfRows(), rows);
    ASSERT_EQ(m.GetNumberOfColumns(), columns);
    auto it = cells.begin();
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned int c = 0; c < columns; ++c)
            EXPECT_NEAR(m(r, c), *it++, 1e-12) << r << "," << c;
}

} // namespace

TEST(CB2DMatrix, NewCellsAreUnsetUntilWritten)
{
    CB2DMatrix m(2, 2);
    // Emptiness depends only on the dimensions and not on whether cells have been written; compare
    // the 0 x 3 matrix further down.
    EXPECT_FALSE(m.IsEmptyMatrix());
    EXPECT_TRUE(std::isnan(m.GetAt(1, 1)));
    EXPECT_FALSE(m.CheckMatrixValues());
    EXPECT_TRUE(std::isnan(m.CalcDetA()));
    m(0, 0) = 1;
    m(0, 1) = 2;
    // GetAt returns a writable reference, just as operator() does.
    m.GetAt(1, 0) = 3;
    EXPECT_FALSE(m.CheckMatrixValues());
    m(1, 1) = 4;
    EXPECT_TRUE(m.CheckMatrixValues());
    // 1·4 − 2·3 = −2.
    EXPECT_EQ(m.CalcDetA(), -2.0);

    // -999.666 counts as an invalid cell just like an unwritten one, so the check fails and the
    // determinant is NaN again.
    m(1, 1) = -999.666;
    EXPECT_FALSE(m.CheckMatrixValues());
    EXPECT_TRUE(std::isnan(m.CalcDetA()));

    EXPECT_TRUE(CB2DMatrix(0, 3).IsEmptyMatrix());
    // A 0 x 0 matrix holds no values, and the check reports false rather than passing with nothing
    // to check.
    EXPECT_FALSE(CB2DMatrix(0, 0).CheckMatrixValues());
}

TEST(CB2DMatrix, CopiesAreIndependent)
{
    CB2DMatrix a = Make(1, 2, { 1, 2 });
    CB2DMatrix b(a);
    CB2DMatrix c(3, 3);
    // Assignment takes the source's shape, so the 3 x 3 target becomes 1 x 2.
    c = a;
    b(0, 0) = 9;
    EXPECT_EQ(a(0, 0), 1.0);
    EXPECT_EQ(c.GetNumberOfRows(), 1u);
    EXPECT_EQ(c.GetNumberOfColumns(), 2u);
    EXPECT_EQ(c(0, 1), 2.0);
}

TEST(CB2DMatrix, Determinants)
{
    EXPECT_EQ(Make(1, 1, { -4 }).CalcDetA(), -4.0);
    // Expanding along the first row: 2·(3·2 − 2·1) − 0 + 1·(1·1 − 3·1) = 8 − 2 = 6.
    EXPECT_EQ(Make(3, 3, { 2, 0, 1, 1, 3, 2, 1, 1, 2 }).CalcDetA(), 6.0);
    EXPECT_EQ(Make(3, 3, { 2, 0, 1, 1, 3, 2, 1, 1, 1 }).CalcDetA(), 0.0);
    // 6·(−14 − 40) − 1·(28 − 10) + 1·(32 + 4) = −324 − 18 + 36 = −306.
    EXPECT_EQ(Make(3, 3, { 6, 1, 1, 4, -2, 5, 2, 8, 7 }).CalcDetA(), -306.0);
    EXPECT_EQ(Identity(4).CalcDetA(), 1.0);
    // 4 x 4 by expansion: an upper triangular matrix gives the diagonal product.
    EXPECT_DOUBLE_EQ(Make(4, 4, { 2, 1, 3, 4, 0, 3, 5, 1, 0, 0, -1, 7, 0, 0, 0, 5 }).CalcDetA(), -30.0);
    // This permutation swaps rows 0 and 1 and swaps rows 2 and 3. Two swaps leave the sign
    // positive, so the determinant is 1.
    EXPECT_DOUBLE_EQ(Make(4, 4, { 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0 }).CalcDetA(), 1.0);
    EXPECT_TRUE(std::isnan(Make(2, 3, { 1, 2, 3, 4, 5, 6 }).CalcDetA()));
    EXPECT_TRUE(std::isnan(CB2DMatrix(0, 0).CalcDetA()));
}

TEST(CB2DMatrix, SubMatrixAndTranspose)
{
    const CB2DMatrix m = Make(3, 3, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    // The arguments are the row and the column to remove. Dropping row 1 and column 0 from 1..9
    // leaves 2, 3 / 8, 9.
    ExpectCells(m.GetSubMatrix(1, 0), 2, 2, { 2, 3, 8, 9 });
    ExpectCells(m.GetSubMatrix(2, 2), 2, 2, { 1, 2, 4, 5 });
    // Removing the only row of a 1 x 5 matrix leaves no rows, which counts as an empty matrix.
    // Removing the only column of a 3 x 1 matrix does the same.
    EXPECT_TRUE(Make(1, 5, { 1, 2, 3, 4, 5 }).GetSubMatrix(0, 0).IsEmptyMatrix());
    EXPECT_TRUE(Make(3, 1, { 1, 2, 3 }).GetSubMatrix(2, 0).IsEmptyMatrix());

    ExpectCells(Make(2, 3, { 1, 2, 3, 4, 5, 6 }).Transpose(), 3, 2, { 1, 4, 2, 5, 3, 6 });
}

TEST(CB2DMatrix, Inverses)
{
    ExpectCells(Make(1, 1, { 4 }).Inverse(), 1, 1, { 0.25 });
    // The determinant is 4·6 − 7·2 = 10, so the inverse is (6, −7 / −2, 4) divided by 10.
    ExpectCells(Make(2, 2, { 4, 7, 2, 6 }).Inverse(), 2, 2, { 0.6, -0.7, -0.2, 0.4 });
    // det 6; the transposed cofactors divided by 6.
    ExpectCells(Make(3, 3, { 2, 0, 1, 1, 3, 2, 1, 1, 2 }).Inverse(), 3, 3,
        { 4 / 6.0, 1 / 6.0, -3 / 6.0, 0, 3 / 6.0, -3 / 6.0, -2 / 6.0, -2 / 6.0, 1 });

    const CB2DMatrix m4 = Make(4, 4, { 2, 1, 0, 3, 1, 4, 2, 0, 0, 2, 5, 1, 3, 0, 1, 6 });
    // The 4 x 4 inverse is checked through its product with the original, which must give the
    // identity within 1e-12.
    ExpectCells(m4 * m4.Inverse(), 4, 4, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 });

    // Singular, not square, unset cells.
    EXPECT_TRUE(Make(3, 3, { 2, 0, 1, 1, 3, 2, 1, 1, 1 }).Inverse().IsEmptyMatrix());
    // 1·4 − 2·2 = 0, so the matrix is singular and the inverse is empty. A 2 x 2 matrix with unset
    // cells also gives an empty inverse.
    EXPECT_TRUE(Make(2, 2, { 1, 2, 2, 4 }).Inverse().IsEmptyMatrix());
    EXPECT_TRUE(Make(2, 3, { 1, 2, 3, 4, 5, 6 }).Inverse().IsEmptyMatrix());
    EXPECT_TRUE(CB2DMatrix(2, 2).Inverse().IsEmptyMatrix());
}

TEST(CB2DMatrix, Products)
{
    const CB2DMatrix a = Make(2, 3, { 1, 2, 3, 4, 5, 6 });
    const CB2DMatrix b = Make(3, 2, { 7, 8, 9, 10, 11, 12 });
    // Row 0 times column 0 gives 1·7 + 2·9 + 3·11 = 58.
    ExpectCells(a.Multiply(b), 2, 2, { 58, 64, 139, 154 });
    ExpectCells(b * a, 3, 3, { 39, 54, 69, 49, 68, 87, 59, 82, 105 });
    // A 2 x 3 matrix times a 2 x 3 matrix has mismatched inner sizes, so the product is empty.
    EXPECT_TRUE((a * a).IsEmptyMatrix());
    CB2DMatrix unset(3, 2);
    EXPECT_TRUE(a.Multiply(unset).IsEmptyMatrix());
    // Transposing the unset 3 x 2 matrix gives an unset 2 x 3 matrix, and its product with b is
    // still empty.
    EXPECT_TRUE(unset.Transpose().Multiply(b).IsEmptyMatrix());

    // The least-squares use: (Xᵀ X)⁻¹ Xᵀ y for y = 2 + 3x.
    const CB2DMatrix x = Make(3, 2, { 1, 0, 1, 1, 1, 2 });
    const CB2DMatrix y = Make(3, 1, { 2, 5, 8 });
    // XᵀX = (3, 3 / 3, 5) with determinant 6 and Xᵀy = (15, 21). (5·15 − 3·21)/6 = 2 and (−3·15 +
    // 3·21)/6 = 3.
    ExpectCells((x.Transpose() * x).Inverse() * (x.Transpose() * y), 2, 1, { 2, 3 });
}

TEST(CB2DMatrix, DebugText)
{
    CB2DMatrix m = Make(2, 2, { 1.5, -2, 1234567, 0.000012345678 });
    // The text is a header with the dimensions, then one "RowN:" line per row with every value
    // followed by a space. Values use six significant digits, so 1234567 prints as 1.23457e+06.
    EXPECT_EQ(
        m.DebugMatrix(), QString("Debug matrix ( 2 x 2 )\nRow0: 1.5 -2 \nRow1: 1.23457e+06 1.23457e-05 \n"));
    EXPECT_EQ(CB2DMatrix(0, 0).DebugMatrix(), QString("Debug matrix ( 0 x 0 )\n"));
}

TEST(CB2DMatrixDeathTest, IndexOutsideTheMatrixIsFatal)
{
    CB2DMatrix m = Make(2, 3, { 1, 2, 3, 4, 5, 6 });
    const CB2DMatrix& c = m;
    // EXPECT_DEATH treats its message as a regular expression, so the parentheses are escaped. The
    // writable operator(), the const operator() and GetAt all report under the operator() name.
    EXPECT_DEATH(m(2, 0) = 1, "CB2DMatrix::operator\\(\\) - row or column outside matrix boundary");
    EXPECT_DEATH((void)c(0, 3), "outside matrix boundary");
    EXPECT_DEATH((void)c.GetAt(5, 5), "CB2DMatrix::operator\\(\\)");
    EXPECT_DEATH(
        (void)m.GetSubMatrix(0, 3), "CB2DMatrix::GetSubMatrix\\(\\) - row or column outside matrix boundary");
    // Every index is outside a 0 x 0 matrix, so asking it for a submatrix aborts.
    EXPECT_DEATH((void)CB2DMatrix(0, 0).GetSubMatrix(0, 0), "GetSubMatrix");
}
