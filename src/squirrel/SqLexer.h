// The lexer: turns the characters a reader hands out one at a time into tokens, keeping the
// line and column for error reports.
#pragma once

#include "SqObject.h"

#include <string>

enum SqToken {
    TK_EOF = 0,
    // single characters use their own code below 256
    TK_IDENTIFIER = 258, TK_STRING_LITERAL, TK_INTEGER, TK_FLOAT,
    TK_BASE, TK_DELETE, TK_EQ, TK_NE, TK_LE, TK_GE, TK_SWITCH, TK_ARROW, TK_AND, TK_OR, TK_IF,
    TK_ELSE, TK_WHILE, TK_BREAK, TK_FOR, TK_DO, TK_NULL, TK_FOREACH, TK_IN, TK_NEWSLOT,
    TK_MODULO, TK_LOCAL, TK_CLONE, TK_FUNCTION, TK_RETURN, TK_TYPEOF, TK_UMINUS, TK_PLUSEQ,
    TK_MINUSEQ, TK_CONTINUE, TK_YIELD, TK_TRY, TK_CATCH, TK_THROW, TK_SHIFTL, TK_SHIFTR,
    TK_RESUME, TK_DOUBLE_COLON, TK_CASE, TK_DEFAULT, TK_THIS, TK_PLUSPLUS, TK_MINUSMINUS,
    TK_3WAYSCMP, TK_USHIFTR, TK_CLASS, TK_EXTENDS, TK_CONSTRUCTOR, TK_INSTANCEOF, TK_VARPARAMS,
    TK___LINE__, TK___FILE__, TK_TRUE, TK_FALSE, TK_MULEQ, TK_DIVEQ, TK_MODEQ, TK_ATTR_OPEN,
    TK_ATTR_CLOSE, TK_STATIC, TK_ENUM, TK_CONST,
    TK_OTHER, // a character beyond 255 that starts no token
};

class SqLexer {
public:
    SqLexer(SQSharedState* ss, SQLEXREADFUNC rg, SQUserPointer up);
    // Reads the next token into the fields below; false on a lexical error (see error()).
    bool lex();

    SQInteger token = 0;
    SqString16 svalue;
    SQInteger nvalue = 0;
    SQFloat fvalue = 0;
    SQInteger prevtoken = -1;
    SQInteger currentline = 1;
    SQInteger lasttokenline = 1;
    SQInteger currentcolumn = 0;
    bool error() const { return !_error.empty(); }
    // Column of the last character read for the current token, as error reports give it.
    SQInteger errorColumn() const { return currentcolumn - ((_cur != '\n' && _cur != 0) ? 1 : 0); }
    const std::string& errorText() const { return _error; }
    static const char* tokenText(SQInteger tok);
    // Characters of an in-memory source still to read; 0 for a source read through a callback.
    SQInteger remaining() const { return _bp ? static_cast<SQInteger>(_be - _bp) : 0; }

private:
    // Reads the next character into _cur; the end (or a NUL) reads as 0.
    void next()
    {
        SQInteger t;
        if (_bp) {
            if (_bp >= _be) {
                _cur = 0;
                _reachedEof = true;
                return;
            }
            t = static_cast<std::make_unsigned_t<SQChar>>(*_bp++);
        } else
            t = _readf(_up);
        if (t != 0 && t != '\n')
            ++currentcolumn; // newlines and the end do not count as columns
        if (t > MAX_CHAR && sizeof(SQChar) == 2) [[unlikely]] {
            _error = "invalid character";
            t = 0;
        }
        _cur = t;
        if (t == 0)
            _reachedEof = true;
    }
    bool fail(const char* msg);
    SQInteger readString(SQChar ndelim, bool verbatim);
    SQInteger readNumber();
    SQInteger readId();
    bool blockComment();
    void lineComment();

    SQSharedState* _ss;
    SQLEXREADFUNC _readf;
    SQUserPointer _up;
    const SQChar* _bp = nullptr; // an in-memory source: next character and end
    const SQChar* _be = nullptr;
    SQInteger _cur = 0;
    bool _reachedEof = false;
    std::string _error;
};
