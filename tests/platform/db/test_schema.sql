-- Small schema of the database-layer tests: one column of every type the
-- suite uses, a generator with its trigger, a selectable procedure and an
-- exception with accented text.
SET SQL DIALECT 3;
SET NAMES UTF8;

CREATE TABLE ORGAO (
    CODIGO   INTEGER NOT NULL,
    NOME     VARCHAR(60),
    SIGLA    CHAR(12),
    VALOR    NUMERIC(15,2),
    SALDO    NUMERIC(18,4),
    PERC     NUMERIC(5,2),
    TAXA     DOUBLE PRECISION,
    QTD      SMALLINT,
    GRANDE   BIGINT,
    DATA     DATE,
    HORA     TIME,
    MOMENTO  TIMESTAMP,
    OBS      BLOB SUB_TYPE TEXT,
    FOTO     BLOB SUB_TYPE BINARY,
    ATIVO    BOOLEAN,
    CONSTRAINT PK_ORGAO PRIMARY KEY (CODIGO)
);

CREATE TABLE LANCAMENTO (
    ID       INTEGER NOT NULL,
    ORGAO    INTEGER NOT NULL,
    HISTORICO VARCHAR(200) DEFAULT 'Lançamento; sem histórico',
    CONSTRAINT PK_LANCAMENTO PRIMARY KEY (ID),
    CONSTRAINT FK_LANCAMENTO_ORGAO FOREIGN KEY (ORGAO) REFERENCES ORGAO (CODIGO)
);

CREATE GENERATOR GEN_LANCAMENTO;

CREATE EXCEPTION E_VALOR_NEGATIVO 'Operação inválida: valor negativo';

/* The body below holds semicolons: the terminator changes around it. */
SET TERM ^ ;

CREATE TRIGGER LANCAMENTO_BI FOR LANCAMENTO ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_LANCAMENTO, 1);
END^

CREATE PROCEDURE SP_SEQUENCIA (N INTEGER)
RETURNS (I INTEGER, DOBRO NUMERIC(15,2), ROTULO VARCHAR(20))
AS
BEGIN
    IF (N < 0) THEN
        EXCEPTION E_VALOR_NEGATIVO;
    I = 1;
    WHILE (I <= N) DO
    BEGIN
        DOBRO = I * 2.5;
        ROTULO = 'Nº ' || I || ';';
        SUSPEND;
        I = I + 1;
    END
END^

SET TERM ; ^

INSERT INTO ORGAO (CODIGO, NOME, SIGLA) VALUES (1, 'Câmara Municipal', 'CM');
COMMIT;
