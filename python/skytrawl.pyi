"""SiRF binary logs of GPS receivers into Python, by the skytrawl program's own reader,
decoder and output kinds."""

import datetime
import os
from typing import Any, BinaryIO, Iterator, Mapping, Optional, Union

import numpy
import pandas

Source = Union[str, os.PathLike, bytes, bytearray, memoryview, BinaryIO]
GpsTime = Union[datetime.datetime, str]

class Error(Exception):
    message: str
    status: int
    def __init__(self, message: str, status: int) -> None: ...

class NothingWritten(Error): ...

def convert(source: Source, kind: str, output: Optional[Union[str, os.PathLike]] = None,
            **options: Any) -> Optional[bytes]: ...

def observations(source: Source, start: Optional[GpsTime] = None, end: Optional[GpsTime] = None,
                 interval: Optional[float] = None, align: bool = False, *,
                 tolerance: Optional[float] = None, gsw230: bool = False,
                 as_numpy: bool = False) -> Union[pandas.DataFrame, numpy.ndarray]: ...

def fixes(source: Source, date: Optional[Union[datetime.date, str]] = None, *,
          start: Optional[GpsTime] = None, end: Optional[GpsTime] = None, gsw230: bool = False,
          as_numpy: bool = False) -> Union[pandas.DataFrame, numpy.ndarray]: ...

class Message:
    mid: int
    sid: Optional[int]
    name: Optional[str]
    status: int
    fields: dict
    payload: Optional[bytes]
    def __getattr__(self, name: str) -> Any: ...

class MessageIterator(Iterator[Message]):
    def __iter__(self) -> "MessageIterator": ...
    def __next__(self) -> Message: ...

def messages(source: Source, *, gsw230: bool = False) -> MessageIterator: ...

def census(source: Source, *, gsw230: bool = False) -> dict: ...

def ephemerides(source: Source, *, date: Optional[Union[datetime.date, str]] = None, gsw230: bool = False,
                as_numpy: bool = False) -> Union[pandas.DataFrame, numpy.ndarray]: ...
