@echo off
rem convert-all.bat: turns every picture of a folder (.bmp, .png and .gif) into byte
rem arrays for your compiler, one array text for each picture.
rem
rem   convert-all FOLDER [pascal|basic|c] [screen|area|icon]
rem
rem The array texts go into FOLDER\arrays, NAME.txt for NAME.bmp, NAME.png or NAME.gif;
rem the compiler is pascal unless given, the kind is area unless given.
rem korvex-convert.exe is taken from beside this file, else from the PATH.
rem All pictures go to korvex-convert.exe in one call (it expands *.bmp, *.png
rem and *.gif itself), so that two pictures that would write the same array text
rem (a.bmp and a.png both make a.txt) are refused before anything is written.
rem Exit status: 0 all converted, 1 a picture failed (the others are
rem converted), 2 nothing written (names clash, or a wrong argument).
setlocal
if "%~1"=="" goto usage
set "folder=%~1"
set "dialect=%~2"
if "%dialect%"=="" set "dialect=pascal"
set "kind=%~3"
if "%kind%"=="" set "kind=area"
set "program=%~dp0korvex-convert.exe"
if not exist "%program%" set "program=korvex-convert.exe"
if not exist "%folder%\" (
  echo convert-all: no folder %folder%
  exit /b 1
)
pushd "%folder%"
rem A pattern is given only when a picture's own name ends in it (cmd also
rem matches short 8.3 names: *.bmp finds x.bmpx).
set "pictures="
for %%F in (*.bmp) do if /i "%%~xF"==".bmp" set "pictures=*.bmp"
for %%F in (*.png) do if /i "%%~xF"==".png" set "pictures=%pictures% *.png"
for %%F in (*.gif) do if /i "%%~xF"==".gif" set "pictures=%pictures% *.gif"
if not defined pictures (
  echo convert-all: no .bmp, .png or .gif picture in %folder%
  popd
  exit /b 1
)
if not exist "arrays\" mkdir arrays
"%program%" bitmap --%kind% --dialect %dialect% --output-dir arrays %pictures%
set "status=%errorlevel%"
popd
exit /b %status%

:usage
echo Usage: convert-all FOLDER [pascal^|basic^|c] [screen^|area^|icon]
exit /b 2
