#!/usr/bin/env python3
# Writes fuzz/nkalo.dict: the words of the language for libFuzzer's mutations.
import pathlib

commands = ["DBG1", "COM", "MSG", "MSGBOX", "メッセージ", "SET", "設定", "GET", "取得", "TIME", "時間",
            "DATE", "日にち", "PRINT", "印刷", "CAL", "計算<16>", "GETWORD", "文字取出", "FILELEN",
            "ファイルサイズ", "VER", "INPUTBOX", "ENT", "EARLYVAL", "CHKVER", "FILE", "RUN", "進数",
            "HEX", "16進数", "16進", "OCT", "8進数", "DIR", "HIDE", "(", ")", "SURASSYU"]
stores = ["NKALO", "USR", "FILE", "WIN", "CalFormat", "COPYRIGHT", "SOFTNAME", "TRUE", "FALSE", "TAX"]
hide = ["caldbdCaluKakko", "FileExist", "intFileRun", "strReplace", "strCalHumanWatchVal",
        "ErrMsgClear", "GetErrMsg", "END", "SetErrMsg", "caldblKeisan"]
functions = ["ABS", "ATN", "COS", "EXP", "FIX", "INT", "LOG", "RND", "SGN", "SIN", "SQR", "TAN", "SEC",
             "COSEC", "COTAN", "ARCSIN", "ARCCOS", "ARCSEC", "ARCCOSEC", "ARCCOTAN", "HSIN", "HCOS",
             "HTAN", "HSEC", "HCOSEC", "HCOTAN", "HARCSIN", "HARCCOS", "HARCTAN", "HARCSEC",
             "HARCCOSEC", "HARCCOTAN", "TAX", "TAXIN", "TAXRM"]
operators = ["^", "*", "/", "%", "+", "-", "==", "<=", "=<", ">=", "=>", "!=", "<>", "><", "<", ">",
             "\\", "(", ")", "[", "]", ",", ".", "&H", "&O", "E", "D", "e-", "E+"]
escapes = ["[(]", "[)]", "[SURASSYU]", "\r\n", "exit"]
constants = ["度", "°", "π", "PAI", "GE", "(E)"]
fullwidth = ["１", "＋", "（", "）", "［", "］", "／", "ｓｉｎ", "　", "ｱ", "ﾞ", "が"]
numbers = ["1.7976931348623157E+308", "1.8E+308", "4.9E-324", "2.2250738585072014E-308", "1E000000000005",
           "0." + "0" * 330 + "1", "9" * 20, "-0", "32767", "-32768", "2147483648", "1E-999", "1E999"]
formats = ["0.00", "#,##0", "0%", "0;(0)", "NKALO", " "]

words = set()
for w in commands:
    words.add("[" + w + "/")
    words.add(w)
for w in stores + hide + formats + escapes + constants + fullwidth + numbers + operators:
    words.add(w)
for f in functions:
    words.add(f + "(")

def escape(s):
    out = ""
    for b in s.encode("utf-8"):
        c = chr(b)
        out += c if 0x20 <= b < 0x7F and c not in '"\\' else "\\x%02X" % b
    return out

path = pathlib.Path(__file__).resolve().parent.parent / "fuzz" / "nkalo.dict"
path.write_text("".join('"%s"\n' % escape(w) for w in sorted(words)))
