"""The words drawn into the pictures, in English: the source that every language translates.

The drawing scripts take each caption from here through `Captions.tr`, so a translated
resource library draws the same pictures with its own words; translate.py reads this table to
know which words a translation must hold.
"""
import json

# The push buttons' captions (the same words as the buttons of the page templates).
BUTTONS = {'customize': 'Customize', 'install': 'Install', 'browse': 'Browse...',
           'cancel': 'Cancel', 'back': '< Back', 'next': 'Next >', 'finish': 'Finish'}

# The progress page's slides: one feature each.
SLIDES = {'141.bmp': 'Precise 2D drafting', '142.bmp': '3D modelling',
          '143.bmp': 'Layers and sheets', '144.bmp': 'Rich symbol libraries',
          '145.bmp': 'Print and publish'}

# The layer list on the layers slide: its title, then the layers.
LAYER_LIST_TITLE = 'Layers'
LAYER_NAMES = ('Notes', 'Walls', 'Grid', 'Furniture')

# The classic workspace preview: its menu bar and the command line's prompt.
MENU_WORDS = ('File', 'Edit', 'View', 'Insert', 'Format', 'Tools', 'Draw', 'Dimension',
              'Modify', 'Window', 'Help')
COMMAND_PROMPT = 'Command:'


def all_texts():
    return (list(BUTTONS.values()) + list(SLIDES.values()) + [LAYER_LIST_TITLE]
            + list(LAYER_NAMES) + list(MENU_WORDS) + [COMMAND_PROMPT])


class Captions:
    """The words of one language.  Without a file every word is its English source; with one
    (written by translate.py: {"font": ..., "texts": {English: translation}}) a word it lacks
    stops the drawing, so no picture of a translated library keeps an English word."""

    def __init__(self, path=None):
        self.font = None
        self.texts = None
        if path:
            with open(path, encoding='utf-8') as f:
                data = json.load(f)
            self.font = data['font']
            self.texts = data['texts']

    def tr(self, english):
        if english not in all_texts():
            raise RuntimeError('%r is not a picture text of picturetexts.py' % english)
        if self.texts is None:
            return english
        if english not in self.texts:
            raise SystemExit('the translation has no text for the picture word %r' % english)
        return self.texts[english]

    def face(self, latin_face):
        """The font to draw a word with: the language's own, or the given Latin face."""
        return self.font or latin_face
